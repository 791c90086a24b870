-- The informant's master record: the head office's register.
SELECT e.cgc, e.inscricao_estadual, e.razao_social, e.cidade, e.uf, e.fax
  FROM torva_fis.empresa e
 WHERE e.codigo_empresa = :codigo_matriz
