-- The branch list: the company's active, non-affiliated branches and the head office as 0.
SELECT 0 AS "Código", '<Matriz>'::varchar(150) AS "Razão Social"
UNION ALL
SELECT f.codigo_filial, e.razao_social
  FROM torva_fis.filial f
  JOIN torva_fis.empresa e ON e.codigo_empresa = f.codigo_empresa_filial
 WHERE f.codigo_empresa = :codigo_empresa AND f.ativo = 1 AND f.coligada = 0
 ORDER BY 1
