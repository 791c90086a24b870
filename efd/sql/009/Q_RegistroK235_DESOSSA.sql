-- K235 from deboning, layout 009: per K230 line (its order number and produced product), the
-- deboning weighings dated in the period of the production control orders that
-- TORVA_FIS.BLOCO_K230 records for them, on lines of the company, not of a leftover batch, of
-- input products of the produced product's raw-material group; one line per day, item and
-- substitute, the weighed weight.
WITH pais AS (
  SELECT * FROM unnest(CAST(:numero_op AS text[]), CAST(:codigo_produto AS text[]))
    WITH ORDINALITY AS x(numero_op, codigo_produto, ordem)
),
ordens AS (
  SELECT DISTINCT x.ordem, x.codigo_produto, b.id_tabela_pcp
  FROM pais x
  JOIN torva_fis.bloco_k230 b ON b.numero_op = x.numero_op AND b.codigo_produto = x.codigo_produto
   AND b.codigo_empresa = CAST(:codigo_empresa AS integer)
   AND b.data_inicial = CAST(:data_inicial AS date) AND b.data_final = CAST(:data_final AS date)
),
pesagens AS (
  SELECT o.ordem, o.codigo_produto AS produzido, d.codigo_produto, d.dia, sum(d.peso) AS peso
  FROM ordens o
  JOIN torva_ven.produto pk ON pk.codigo_produto = o.codigo_produto
  JOIN torva_fis.efd_desossa_k(CAST(:codigo_empresa AS integer), 'E', CAST(:data_inicial AS date), CAST(:data_final AS date),
                               CAST(NULL AS boolean)) d
    ON d.id_tabela_pcp = o.id_tabela_pcp AND d.id_grupo_materia_prima = pk.id_grupo_materia_prima
  GROUP BY o.ordem, o.codigo_produto, d.codigo_produto, d.dia
)
SELECT 'K235' AS reg, torva_fis.efd_data(w.dia) AS dt_saida, substr(w.codigo_produto, 1, 60) AS cod_item,
       torva_fis.efd_quantidade(sum(w.peso), 3) AS qtd, coalesce(substr(su.cod_item, 1, 60), ' ') AS cod_ins_subst,
       w.ordem AS ordem_pai, w.codigo_produto AS codigo_produto_k235
FROM pesagens w
LEFT JOIN LATERAL torva_fis.efd_substituto_k(w.produzido, NULL, w.codigo_produto) su ON true
GROUP BY w.ordem, w.dia, w.codigo_produto, su.cod_item
ORDER BY w.ordem, w.dia, w.codigo_produto COLLATE "C", su.cod_item COLLATE "C"
