-- K235 from deboning, layout 014: per K230 row (its window, product and quantity produced), the
-- deboning weighings moved within the window for orders with a family, joint production or not
-- (014 has no K290), on lines of the layout's company group, that are not of a leftover batch, of
-- input products of the produced product's raw-material group, the produced product among them,
-- for a produced product with a technical sheet. Each input consumes the produced quantity in the
-- share of its weight in the weight of all inputs, dated as consumed. COD_INS_SUBST names the item
-- of the produced product's sheet that the input substitutes.
WITH pais AS (
  SELECT * FROM unnest(CAST(:dt_inicio AS date[]), CAST(:dt_final_janela AS date[]), CAST(:codigo_produto AS text[]),
                       CAST(:qtde_enc AS numeric[])) WITH ORDINALITY AS x(dt_inicio, dt_final, codigo_produto, qtde_enc, ordem)
),
entradas AS (
  SELECT x.ordem, x.dt_inicio, x.qtde_enc, x.codigo_produto AS produzido, d.codigo_produto, sum(d.peso) AS peso,
         max(d.dia) AS dia
  FROM pais x
  JOIN torva_ven.produto pk ON pk.codigo_produto = x.codigo_produto
  CROSS JOIN LATERAL torva_fis.efd_desossa_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), x.dt_inicio, x.dt_final,
                                             CAST(NULL AS boolean)) d
  JOIN torva_pcp.ficha_tecnica ft ON ft.id_ficha_tecnica = pk.id_ficha_tecnica
  WHERE d.id_grupo_materia_prima = pk.id_grupo_materia_prima
  GROUP BY x.ordem, x.dt_inicio, x.qtde_enc, x.codigo_produto, d.codigo_produto
)
SELECT 'K235' AS reg, torva_fis.efd_data(e.dia) AS dt_saida,
       substr(e.codigo_produto, 1, 60) AS cod_item,
       torva_fis.efd_quantidade(round(e.qtde_enc * e.peso / nullif(sum(e.peso) OVER (PARTITION BY e.ordem), 0), 6), 3) AS qtd,
       coalesce(substr(su.cod_item, 1, 60), ' ') AS cod_ins_subst,
       e.ordem AS ordem_pai, su.cod_item AS cod_item_subst, su.tipo_material AS tipo_material_subst,
       su.codigo_material AS codigo_material_subst
FROM entradas e
LEFT JOIN LATERAL torva_fis.efd_substituto_k(e.produzido, NULL, e.codigo_produto) su ON true
ORDER BY e.ordem, e.codigo_produto COLLATE "C"
