-- The totals record's informant: the head office's CNPJ and registration.
SELECT e.cgc, e.inscricao_estadual
  FROM torva_fis.empresa e
 WHERE e.codigo_empresa = :codigo_matriz
