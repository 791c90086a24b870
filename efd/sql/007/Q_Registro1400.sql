-- 1400 of 007: the values added per municipality of "MT", whatever the assessment asks: the
-- period's entries of origin 'FE' from exempt suppliers of "MT" (by the later of entry and issue
-- date, not cancelled, with item registers) at their item totals, and the outputs issued in the
-- period that a CT-e started in "MT" carries or that are the freight documents of a collection in
-- "MT" (not cancelled or denied) at their totals. The item is the document's product, the
-- municipality the document's own. 006 has no CT-e branch. The documents are the run's month's
-- (pg_temp.efd_mes); a supplier's registration is its entity's, as the input view gives it.
WITH grupo AS (
  SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text)) AS codigo_empresa
),
-- The outputs issued in the period, not cancelled or denied, a line per note with its lines'
-- items, municipalities, totals and item flags: a note's CT-e and freight records are looked up
-- once per note, not once per line, and the month is read once for both.
notas AS (
  SELECT s.sequencial_nota_saida, array_agg(s.codigo_produto) AS itens, array_agg(s.codigo_municipio) AS municipios,
         array_agg(coalesce(s.valor_total, 0)) AS valores, array_agg(s.gerarregistroitem) AS geram
  FROM pg_temp.efd_mes s
  WHERE s.tipo_documento = 1 AND s.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND s.data_emissao BETWEEN :data_inicial AND :data_final
    AND coalesce(s.situacao_nfe, ' ') NOT IN ('C', 'G')
    AND s.sequencial_nota_saida IS NOT NULL
  GROUP BY s.sequencial_nota_saida
), fontes AS (
  SELECT n.codigo_produto AS item, n.codigo_municipio AS municipio, n.total_item AS valor
  FROM pg_temp.efd_mes n
  JOIN torva_ven.entidade en ON en.id_entidade = n.id_entidade
  WHERE n.tipo_documento = 0 AND n.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND greatest(n.data_saida_entrada, n.data_emissao) BETWEEN :data_inicial AND :data_final
    AND n.origem = 'FE'
    AND upper(trim(en.rg_inscricao)) = 'ISENTO'
    AND n.uf = 'MT'
    AND n.gerarregistroitem = 1
    AND n.cod_sit NOT IN ('02', '03', '04', '05')
  /*CTE-007(I)*/UNION ALL
  SELECT l.item, l.municipio, l.valor
  FROM notas n
  -- The note's CT-e (one at most), note by note: the CT-e of "MT" must not be the outer side.
  CROSS JOIN LATERAL (SELECT 1 FROM torva_fis.cte ct
                      JOIN torva_fin.cidade ci ON ci.id_cidade = ct.id_cidade_inicio_prestacao AND ci.uf = 'MT'
                      WHERE ct.sequencial_nota_saida = n.sequencial_nota_saida
                        AND coalesce(ct.situacao, ' ') NOT IN ('C', 'G')
                      LIMIT 1) ct
  CROSS JOIN LATERAL unnest(n.itens, n.municipios, n.valores, n.geram) AS l(item, municipio, valor, gera)
  /*CTE-007(F)*/
  UNION ALL
  SELECT l.item, l.municipio, l.valor
  FROM notas n
  -- Each freight record of a collection in "MT" the note is the freight document of, note by note.
  CROSS JOIN LATERAL (SELECT 1 FROM torva_pec.frete_ctrc f
                      JOIN torva_fin.cidade ci ON ci.id_cidade = f.id_cidade_coleta AND ci.uf = 'MT'
                      WHERE f.sequencial_nota_saida_frete = n.sequencial_nota_saida) f
  CROSS JOIN LATERAL unnest(n.itens, n.municipios, n.valores, n.geram) AS l(item, municipio, valor, gera)
  WHERE l.gera = 1
)
SELECT '1400' AS reg,
       f.item AS cod_item_ipm,
       lpad(f.municipio::text, 7, '0') AS mun,
       torva_fis.efd_valor(sum(f.valor)) AS valor,
       NULL::text AS unidade_medida
FROM fontes f
WHERE f.municipio IS NOT NULL
  AND nullif(trim(f.item), '') IS NOT NULL
GROUP BY f.item, f.municipio
ORDER BY f.item, f.municipio
