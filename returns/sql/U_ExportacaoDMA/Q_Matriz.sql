-- The head-office set: the group's companies that are nobody's branch, and the company itself.
SELECT e.codigo_empresa, coalesce(torva.so_numero(e.inscricao_estadual), '') AS inscricao, e.razao_social, e.cnae, e.cep
  FROM torva_fis.empresa e
  JOIN unnest(CAST(:grupo AS bigint[])) AS g(codigo_empresa) ON g.codigo_empresa = e.codigo_empresa
 WHERE e.codigo_empresa = :codigo_empresa
    OR NOT EXISTS (SELECT 1 FROM torva_fis.filial f WHERE f.codigo_empresa_filial = e.codigo_empresa)
