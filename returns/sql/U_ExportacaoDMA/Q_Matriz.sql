-- The head-office set: the group's companies that are nobody's branch, and the company itself.
SELECT e.codigo_empresa, coalesce(torva.so_numero(e.inscricao_estadual), '') AS inscricao, e.razao_social, e.cnae, e.cep
  FROM torva_fis.empresa e
 WHERE e.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
   AND (e.codigo_empresa = :codigo_empresa
        OR NOT EXISTS (SELECT 1 FROM torva_fis.filial f WHERE f.codigo_empresa_filial = e.codigo_empresa))
