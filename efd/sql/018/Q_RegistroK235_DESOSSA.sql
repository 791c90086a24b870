-- K235 from deboning: per K230 row (its window, product and quantity produced), the deboning
-- weighings moved within the window for orders with a family, not joint production, on lines of
-- the layout's company group, that are not of a leftover batch, of input products of the produced
-- product's raw-material group other than itself. Each input consumes the produced quantity in
-- the share of its weight in the weight of all inputs.
-- COD_INS_SUBST is empty; 016 names the item of the produced product's sheet that the input
-- substitutes. 015 dates the consumption as it was, needs the produced product's sheet and
-- keeps the produced product among the inputs.
-- 014 reads a file of its own folder.
WITH pais AS (
  SELECT * FROM unnest(CAST(:dt_inicio AS date[]), CAST(:dt_final_janela AS date[]), CAST(:codigo_produto AS text[]),
                       CAST(:qtde_enc AS numeric[])) WITH ORDINALITY AS x(dt_inicio, dt_final, codigo_produto, qtde_enc, ordem)
),
entradas AS (
  SELECT x.ordem, x.dt_inicio, x.qtde_enc, x.codigo_produto AS produzido, d.codigo_produto, sum(d.peso) AS peso,
         max(d.dia) AS dia
  FROM pais x
  JOIN torva_ven.produto pk ON pk.codigo_produto = x.codigo_produto
  CROSS JOIN LATERAL torva_fis.efd_desossa_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), x.dt_inicio, x.dt_final, false) d
  /*FICHA-015(R) JOIN torva_pcp.ficha_tecnica ft ON ft.id_ficha_tecnica = pk.id_ficha_tecnica FICHA-015(R)*/
  WHERE d.id_grupo_materia_prima = pk.id_grupo_materia_prima/*PRODUZIDO-018(I)*/ AND d.codigo_produto <> pk.codigo_produto/*PRODUZIDO-018(F)*/
  GROUP BY x.ordem, x.dt_inicio, x.qtde_enc, x.codigo_produto, d.codigo_produto
)
SELECT 'K235' AS reg, torva_fis.efd_data(/*DATAS-018(I)*/greatest(/*DATAS-018(F)*/e.dia/*DATAS-018(I)*/, CAST(:data_inicial AS date))/*DATAS-018(F)*/) AS dt_saida,
       substr(e.codigo_produto, 1, 60) AS cod_item,
       torva_fis.efd_quantidade(round(e.qtde_enc * e.peso / nullif(sum(e.peso) OVER (PARTITION BY e.ordem), 0), 6), 3) AS qtd,
       /*SUBSTITUTO-018(I)*/' '/*SUBSTITUTO-018(F)*//*SUBSTITUTO-016(R) coalesce(substr(su.cod_item, 1, 60), ' ') SUBSTITUTO-016(R)*/ AS cod_ins_subst,
       e.ordem AS ordem_pai/*SUBSTITUTO-016(R), su.cod_item AS cod_item_subst, su.tipo_material AS tipo_material_subst,
       su.codigo_material AS codigo_material_subst SUBSTITUTO-016(R)*/
FROM entradas e
/*SUBSTITUTO-016(R) LEFT JOIN LATERAL torva_fis.efd_substituto_k(e.produzido, NULL, e.codigo_produto) su ON true SUBSTITUTO-016(R)*/
ORDER BY e.ordem, e.codigo_produto COLLATE "C"
