-- 1710: inside each contingency run of 1700, the cancelled contingency invoices (register C100)
-- of the listed companies, each as its number up to the run's end, and, in 004, the voided NF-e
-- and CT-e ranges created in the period; per range end, from the smallest start.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
faixas AS (
  SELECT nf.numero_documento AS inicio, nf.numero_documento AS fim
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  WHERE nf.tipo_documento = 0
    AND trim(nf.forma_emissao) IN ('2', '5') AND nf.situacao = 'C'
    AND nf.efd_lancada
    AND ca.efd_registroc100 = 1 AND ca.livro_fiscal = 1
  UNION ALL
  SELECT nf.numero_documento, nf.numero_documento
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  WHERE nf.tipo_documento = 1
    AND trim(nf.forma_emissao) IN ('2', '5') AND nf.situacao = 'C'
    AND nf.efd_emitida
    AND ca.efd_registroc100 = 1 AND ca.livro_fiscal = 1
  /*INUTILIZADAS-004(I)*/
  UNION ALL
  SELECT i.numero_inicial, i.numero_final
  FROM torva_mat.inutilizacao_nfe i
  WHERE i.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    AND CAST(i.data_criacao AS date) BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
  UNION ALL
  SELECT i.numero_inicial, i.numero_final
  FROM torva_mat.inutilizacao_cte i
  WHERE i.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    AND CAST(i.data_criacao AS date) BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
  /*INUTILIZADAS-004(F)*/
),
pai AS (
  SELECT p.inicio, p.fim, p.ordem
  FROM unnest(CAST(:num_doc_ini AS numeric[]), CAST(:num_doc_fim AS numeric[])) WITH ORDINALITY AS p(inicio, fim, ordem)
)
SELECT '1710' AS reg, min(f.inicio) AS num_doc_ini, f.fim AS num_doc_fim, p.ordem AS ordem_pai
FROM pai p
JOIN faixas f ON f.inicio >= p.inicio AND f.fim <= p.fim
GROUP BY p.ordem, f.fim
ORDER BY p.ordem, min(f.inicio), f.fim
