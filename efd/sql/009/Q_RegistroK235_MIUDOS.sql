-- K235 from offal, layout 009: per offal K230 line, the products of the materials received from
-- the species slaughtered in the period on the company's lines that are raw material of the
-- produced product's group; the quantity is the production weight of that group per production
-- day: the yield batches of raw-material origin ('M') of the production control orders that
-- TORVA_FIS.BLOCO_K230 records for the line, the product weighings of that origin counted in the
-- yield in the company's warehouses, the manual production postings of the orders' products into
-- them when the group takes its yield by raw material ('M'), and both halves of the carcasses
-- slaughtered on the company's lines. One line per product, day and substitute.
WITH pais AS (
  SELECT * FROM unnest(CAST(:numero_op AS text[]), CAST(:codigo_produto AS text[]))
    WITH ORDINALITY AS x(numero_op, codigo_produto, ordem)
),
ordens AS (
  SELECT DISTINCT x.ordem, x.codigo_produto, b.id_tabela_pcp, pk.id_grupo_materia_prima
  FROM pais x
  JOIN torva_fis.bloco_k230 b ON b.numero_op = x.numero_op AND b.codigo_produto = x.codigo_produto
   AND b.codigo_empresa = CAST(:codigo_empresa AS integer)
   AND b.data_inicial = CAST(:data_inicial AS date) AND b.data_final = CAST(:data_final AS date)
  JOIN LATERAL (SELECT p.id_grupo_materia_prima FROM torva_ven.produto p WHERE p.codigo_produto = x.codigo_produto
                ORDER BY p.principal DESC NULLS LAST, p.sequencial_produto LIMIT 1) pk ON true
),
abates AS (
  SELECT CAST(la.data AS date) AS dia, pr.codigo_produto, pr.id_grupo_materia_prima,
         coalesce(c.peso1, 0) + coalesce(c.peso2, 0) AS peso
  FROM torva_pec.carcaca_pesagem c
  JOIN torva_pec.lote_abate la ON la.id_lote_abate = c.id_lote_abate
  JOIN torva_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = c.id_ordem_compra_gado
  JOIN torva_pcp.linha_producao lp ON lp.id_linha_producao = oc.id_linha_producao
   AND lp.codigo_empresa = CAST(:codigo_empresa AS integer)
  JOIN torva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
  JOIN torva_ven.produto pr ON pr.codigo_material = e.codigo_material_recebimento AND coalesce(pr.principal, 1) = 1
  WHERE CAST(la.data AS date) BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
),
recebidos AS (
  SELECT DISTINCT a.codigo_produto, a.id_grupo_materia_prima FROM abates a
),
linhas AS (
  SELECT DISTINCT o.ordem, o.codigo_produto, o.id_grupo_materia_prima FROM ordens o
),
producao AS (
  SELECT o.ordem, l.data_producao AS dia, l.peso
  FROM ordens o
  JOIN torva_pcp.lote_entrada l ON l.id_tabela_pcp = o.id_tabela_pcp
  JOIN torva_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote AND pl.origem = 'M' AND pl.rendimento = 1
  WHERE l.data_producao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
  UNION ALL
  SELECT o.ordem, CAST(w.data AS date), w.peso
  FROM linhas o
  JOIN torva_ven.produto p ON p.id_grupo_materia_prima = o.id_grupo_materia_prima
  JOIN torva_pcp.pesagem_produto w ON w.sequencial_produto = p.sequencial_produto
  JOIN torva_pcp.parametro_lote pl ON pl.id_parametro_lote = w.id_parametro_lote AND pl.origem = 'M' AND pl.rendimento = 1
  JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = w.codigo_almoxarifado AND a.codigo_empresa = CAST(:codigo_empresa AS integer)
  WHERE CAST(w.data AS date) BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
  UNION ALL
  SELECT o.ordem, c.data_saldo, c.quantidade
  FROM ordens o
  JOIN torva_pcp.grupo_materia_prima g ON g.id_grupo_materia_prima = o.id_grupo_materia_prima AND g.apuracao_rendimento = 'M'
  JOIN torva_pcp.item_tabela_pcp i ON i.id_tabela_pcp = o.id_tabela_pcp
  JOIN torva_ven.conta_corrente_produto c ON c.seq_conta_corrente_entrada = i.seq_conta_corrente_entrada
  JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = c.codigo_almoxarifado AND a.codigo_empresa = CAST(:codigo_empresa AS integer)
  WHERE c.data_saldo BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
  UNION ALL
  SELECT o.ordem, a.dia, a.peso
  FROM linhas o
  JOIN abates a ON a.id_grupo_materia_prima = o.id_grupo_materia_prima
),
pesos AS (
  SELECT o.ordem, o.codigo_produto AS produzido, o.id_grupo_materia_prima, p.dia, sum(p.peso) AS peso
  FROM producao p
  JOIN linhas o ON o.ordem = p.ordem
  GROUP BY o.ordem, o.codigo_produto, o.id_grupo_materia_prima, p.dia
)
SELECT 'K235' AS reg, torva_fis.efd_data(p.dia) AS dt_saida, substr(r.codigo_produto, 1, 60) AS cod_item,
       torva_fis.efd_quantidade(sum(p.peso), 3) AS qtd, coalesce(substr(su.cod_item, 1, 60), ' ') AS cod_ins_subst,
       p.ordem AS ordem_pai
FROM pesos p
JOIN recebidos r ON r.id_grupo_materia_prima = p.id_grupo_materia_prima
LEFT JOIN LATERAL torva_fis.efd_substituto_k(p.produzido, NULL, r.codigo_produto) su ON true
GROUP BY p.ordem, p.dia, r.codigo_produto, su.cod_item
ORDER BY p.ordem, p.dia, r.codigo_produto COLLATE "C", su.cod_item COLLATE "C"
