-- K235 from deboning, layout 009: per K230 line (its order number and produced product), the
-- deboning weighings dated in the period of the production control orders that
-- TORVA_FIS.BLOCO_K230 records for them, on lines of the company whose process is not 'M', not of
-- a leftover batch, of input products of the produced product's raw-material group. An order
-- with a batch of the produced product that is a production leftover counted in the yield
-- (origin 'P'; its group's yield by production or unset) deducts the weighings of its orders of
-- the produced product as leftover weight under that product. One line per day, item and
-- substitute: the weighed weight less the leftover weight, when above 0.
WITH pais AS (
  SELECT * FROM unnest(CAST(:numero_op AS text[]), CAST(:codigo_produto AS text[]))
    WITH ORDINALITY AS x(numero_op, codigo_produto, ordem)
),
ordens AS (
  SELECT DISTINCT x.ordem, x.codigo_produto, b.id_tabela_pcp, pk.sequencial_produto, pk.id_grupo_materia_prima
  FROM pais x
  JOIN torva_fis.bloco_k230 b ON b.numero_op = x.numero_op AND b.codigo_produto = x.codigo_produto
   AND b.codigo_empresa = CAST(:codigo_empresa AS integer)
   AND b.data_inicial = CAST(:data_inicial AS date) AND b.data_final = CAST(:data_final AS date)
  JOIN LATERAL (SELECT p.sequencial_produto, p.id_grupo_materia_prima FROM torva_ven.produto p
                WHERE p.codigo_produto = x.codigo_produto
                ORDER BY p.principal DESC NULLS LAST, p.sequencial_produto LIMIT 1) pk ON true
),
pesagens AS (
  SELECT o.ordem, o.codigo_produto AS produzido, pe.codigo_produto, CAST(d.data AS date) AS dia, d.peso, 0 AS sobra
  FROM ordens o
  JOIN torva_pcp.tabela_pcp t ON t.id_tabela_pcp = o.id_tabela_pcp
  JOIN torva_pcp.linha_producao lp ON lp.id_linha_producao = t.id_linha_producao
   AND lp.codigo_empresa = CAST(:codigo_empresa AS integer) AND coalesce(lp.tipo_processo, ' ') <> 'M'
  JOIN torva_pcp.ordem_producao op ON op.id_tabela_pcp = o.id_tabela_pcp
  JOIN torva_pec.pesagem_desossa d ON d.id_ordem_producao = op.id_ordem_producao
  JOIN torva_ven.produto pe ON pe.sequencial_produto = d.sequencial_produto
   AND pe.id_grupo_materia_prima = o.id_grupo_materia_prima
  WHERE CAST(d.data AS date) BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND NOT EXISTS (SELECT 1 FROM torva_pcp.lote_entrada l
                    JOIN torva_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote
                    WHERE l.id_lote_entrada = d.id_lote_entrada AND pl.sobra_producao = 1)
  UNION ALL
  SELECT o.ordem, o.codigo_produto, o.codigo_produto, CAST(d.data AS date), 0, d.peso
  FROM ordens o
  JOIN torva_pcp.ordem_producao op ON op.id_tabela_pcp = o.id_tabela_pcp AND op.sequencial_produto = o.sequencial_produto
  JOIN torva_pec.pesagem_desossa d ON d.id_ordem_producao = op.id_ordem_producao
  WHERE CAST(d.data AS date) BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND coalesce((SELECT g.apuracao_rendimento FROM torva_pcp.grupo_materia_prima g
                  WHERE g.id_grupo_materia_prima = o.id_grupo_materia_prima), 'P') = 'P'
    AND EXISTS (SELECT 1 FROM torva_pcp.lote_entrada l
                JOIN torva_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote
                 AND pl.origem = 'P' AND pl.rendimento = 1 AND pl.sobra_producao = 1
                WHERE l.id_tabela_pcp = o.id_tabela_pcp AND l.sequencial_produto = o.sequencial_produto)
)
SELECT 'K235' AS reg, torva_fis.efd_data(w.dia) AS dt_saida, substr(w.codigo_produto, 1, 60) AS cod_item,
       torva_fis.efd_quantidade(sum(w.peso) - sum(w.sobra), 3) AS qtd, coalesce(substr(su.cod_item, 1, 60), ' ') AS cod_ins_subst,
       w.ordem AS ordem_pai, w.codigo_produto AS codigo_produto_k235
FROM pesagens w
LEFT JOIN LATERAL torva_fis.efd_substituto_k(w.produzido, NULL, w.codigo_produto) su ON true
GROUP BY w.ordem, w.dia, w.codigo_produto, su.cod_item
-- A weight its leftovers take whole is no consumption (a line of none or less is refused).
HAVING sum(w.peso) - sum(w.sobra) > 0
ORDER BY w.ordem, w.dia, w.codigo_produto COLLATE "C", su.cod_item COLLATE "C"
