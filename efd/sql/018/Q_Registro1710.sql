-- 1710: the cancelled or denied numbers of a contingency run (1700) and the voided NF-e and
-- CT-e ranges of the registration group created in the period, inside the run's numbers; per
-- range end, from the smallest start. A cancelled document is its own number: the numbers
-- between it and the run's end were used. The documents are the run's month table's (every
-- line issued or entered in the period), not the views over every month.
WITH grupo AS (
  SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text)) AS codigo_empresa
),
-- The month's documents whose stored emission form can be 2 or 5 (a superset of the month
-- table's form 2 and 5: its number is the form's digits), through their partial indexes; the
-- month table is then read by these documents alone, each with its own conditions.
contingencia AS (
  SELECT nf.id_nota_fiscal, nf.numero_documento, nf.id_param_nfe_contingencia
  FROM torva_nfe.nota_fiscal nf
  WHERE nf.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND ltrim(nf.forma_emissao, '0') IN ('2', '5')
    AND (nf.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
         OR nf.data_saida_entrada BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))
), faixas AS (
  SELECT nf.numero_documento AS inicio, nf.numero_documento AS fim
  FROM contingencia nf
  JOIN pg_temp.efd_mes n ON n.id_nota_fiscal = nf.id_nota_fiscal
  WHERE n.tipo_documento = 0 AND n.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND n.registro_efd = 'C100' AND n.codigo_forma_emissao IN (2, 5) AND n.situacao_nfe IN ('C', 'G')
    AND greatest(n.data_saida_entrada, n.data_emissao) BETWEEN :data_inicial AND :data_final
  UNION
  SELECT nf.numero_documento, nf.numero_documento
  FROM contingencia nf
  JOIN pg_temp.efd_mes s ON s.id_nota_fiscal = nf.id_nota_fiscal
  WHERE s.tipo_documento = 1 AND s.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND s.registro_efd = 'C100' AND s.codigo_forma_emissao IN (2, 5) AND s.situacao_nfe IN ('C', 'G')
    AND s.data_emissao BETWEEN :data_inicial AND :data_final
  UNION
  SELECT i.numero_inicial, i.numero_final
  FROM torva_mat.inutilizacao_nfe i
  WHERE i.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND i.data_criacao >= :data_inicial AND i.data_criacao < CAST(:data_final AS date) + 1
  UNION
  SELECT i.numero_inicial, i.numero_final
  FROM torva_fis.cte_inutilizacao i
  WHERE i.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND i.data_criacao BETWEEN :data_inicial AND :data_final
), pais AS (
  SELECT p.inicio, p.fim, p.ordem
  FROM unnest(CAST(:num_doc_ini AS numeric[]), CAST(:num_doc_fin AS numeric[])) WITH ORDINALITY AS p(inicio, fim, ordem)
)
SELECT '1710' AS reg,
       min(f.inicio) AS num_doc_ini,
       f.fim AS num_doc_fin,
       p.ordem AS ordem_pai
FROM pais p
JOIN faixas f ON f.inicio >= p.inicio AND f.fim <= p.fim
GROUP BY p.ordem, f.fim
ORDER BY p.ordem, min(f.inicio), f.fim
