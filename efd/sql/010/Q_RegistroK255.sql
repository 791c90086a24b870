-- K255 of layouts 010 and 009: per K250 line, the items of its order's processing remittances
-- (output invoices of the company whose entry/exit date, 009: issue date, is in the period) whose
-- product is of the produced item's raw-material group and whose material has EFD item type '00'
-- to '06' or '10': each quantity times the group's yield (the composed one, else the standard one,
-- in %), per day and item. The first line of the earliest day (009: of the latest day, its smallest
-- item) also takes what the K250 quantity leaves over the lines, so that they add up to it.
WITH pais AS (
  SELECT * FROM unnest(CAST(:id_tabela_pcp AS bigint[]), CAST(:codigo_produto AS text[]), CAST(:quantidade AS numeric[]))
    WITH ORDINALITY AS x(id_tabela_pcp, codigo_produto, quantidade, ordem)
),
remessas AS (
  SELECT x.ordem, x.quantidade AS qtd_k250, n.dia,
         coalesce(nullif(trim(it.codigo_produto), ''), 'M' || m.codigo_material) AS cod_item,
         min(m.codigo_material) AS codigo_material, min(m.codigo_unidade_medida) AS codigo_unidade_medida,
         round(sum(it.quantidade * coalesce(nullif(g.rendimento_composto, 0), g.rendimento_padrao, 0) / 100), 3) AS qtde
  FROM pais x
  JOIN LATERAL (SELECT p.id_grupo_materia_prima FROM torva_ven.produto p WHERE p.codigo_produto = x.codigo_produto
                ORDER BY p.principal DESC NULLS LAST, p.sequencial_produto LIMIT 1) pk ON true
  JOIN torva_pcp.grupo_materia_prima g ON g.id_grupo_materia_prima = pk.id_grupo_materia_prima
  JOIN torva_pcp.tabela_pcp_rem_beneficiamento rb ON rb.id_tabela_pcp = x.id_tabela_pcp
  JOIN torva_mat.nota_saida ns ON ns.sequencial_nota_saida = rb.sequencial_nota_saida
   AND ns.codigo_empresa = CAST(:codigo_empresa AS integer)
  JOIN LATERAL (SELECT nf.id_nota_fiscal, /*SAIDA-010(I)*/nf.data_saida_entrada/*SAIDA-010(F)*//*SAIDA-009(R) nf.data_emissao SAIDA-009(R)*/ AS dia
                FROM torva_nfe.nota_fiscal nf WHERE nf.id_nota_fiscal = ns.id_nota_fiscal) n
    ON n.dia BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
  JOIN torva_nfe.item_nota it ON it.id_nota_fiscal = n.id_nota_fiscal
  JOIN LATERAL (SELECT p.id_grupo_materia_prima, p.codigo_material FROM torva_ven.produto p
                WHERE p.codigo_produto = trim(it.codigo_produto)
                ORDER BY p.principal DESC NULLS LAST, p.sequencial_produto LIMIT 1) pi
    ON pi.id_grupo_materia_prima = pk.id_grupo_materia_prima
  JOIN torva_mat.material m ON m.codigo_material = coalesce(it.codigo_material, pi.codigo_material)
  JOIN torva_fis.tipo_item_efd te ON te.id_tipo_item_efd = m.id_tipo_item_efd
   AND te.codigo_tipo_efd IN ('00', '01', '02', '03', '04', '05', '06', '10')
  GROUP BY x.ordem, x.quantidade, n.dia, coalesce(nullif(trim(it.codigo_produto), ''), 'M' || m.codigo_material)
),
acerto AS (
  SELECT r.*,
         row_number() OVER (PARTITION BY r.ordem ORDER BY r.dia/*ULTIMO-DIA-009(R) DESC ULTIMO-DIA-009(R)*/, r.cod_item COLLATE "C") = 1 AS recebe_resto,
         r.qtd_k250 - sum(r.qtde) OVER (PARTITION BY r.ordem) AS resto
  FROM remessas r
)
SELECT 'K255' AS reg, torva_fis.efd_data(a.dia) AS dt_cons, substr(a.cod_item, 1, 60) AS cod_item,
       torva_fis.efd_quantidade(a.qtde + CASE WHEN a.recebe_resto THEN a.resto ELSE 0 END, 3) AS qtd, ' ' AS cod_ins_subst,
       a.ordem AS ordem_pai, CASE WHEN a.cod_item = 'M' || a.codigo_material THEN 'M' ELSE 'P' END AS tipo_material,
       a.codigo_material, a.codigo_unidade_medida
FROM acerto a
ORDER BY a.ordem, a.dia, a.cod_item COLLATE "C"
