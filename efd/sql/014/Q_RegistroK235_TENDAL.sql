-- K235 from quartering, layout 014: per K230 row, the batches of its product produced within its
-- window from quarters of carcasses, of orders joint production or not (014 has no K290), in
-- warehouses of the layout's company group; per carcass species product the batches' weight,
-- dated as consumed. COD_INS_SUBST names the item of the produced product's sheet that the input
-- substitutes.
WITH pais AS (
  SELECT * FROM unnest(CAST(:dt_inicio AS date[]), CAST(:dt_final_janela AS date[]), CAST(:codigo_produto AS text[]))
    WITH ORDINALITY AS x(dt_inicio, dt_final, codigo_produto, ordem)
),
quartos AS (
  SELECT x.ordem, x.dt_inicio, x.codigo_produto AS produzido, q.codigo_especie, sum(q.peso) AS qtde, max(q.dia) AS dia
  FROM pais x
  CROSS JOIN LATERAL torva_fis.efd_tendal_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), x.dt_inicio, x.dt_final,
                                            CAST(NULL AS boolean)) q
  WHERE q.codigo_produto = x.codigo_produto
  GROUP BY x.ordem, x.dt_inicio, x.codigo_produto, q.codigo_especie
)
SELECT 'K235' AS reg, torva_fis.efd_data(q.dia) AS dt_saida, substr(q.codigo_especie, 1, 60) AS cod_item,
       torva_fis.efd_quantidade(q.qtde, 3) AS qtd, coalesce(substr(su.cod_item, 1, 60), ' ') AS cod_ins_subst,
       q.ordem AS ordem_pai, su.cod_item AS cod_item_subst, su.tipo_material AS tipo_material_subst,
       su.codigo_material AS codigo_material_subst
FROM quartos q
LEFT JOIN LATERAL torva_fis.efd_substituto_k(q.produzido, NULL, q.codigo_especie) su ON true
ORDER BY q.ordem, q.codigo_especie COLLATE "C"
