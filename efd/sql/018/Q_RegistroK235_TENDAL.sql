-- K235 from quartering: per K230 row, the batches of its product produced within its window
-- from quarters of carcasses, of orders that are not joint production, in warehouses of the
-- layout's company group; per carcass species product the batches' weight, on the latest day.
-- COD_INS_SUBST is empty; 016 names the item of the produced product's sheet that the input
-- substitutes. 015 dates the consumption as it was.
-- 014 reads a file of its own folder.
WITH pais AS (
  SELECT * FROM unnest(CAST(:dt_inicio AS date[]), CAST(:dt_final_janela AS date[]), CAST(:codigo_produto AS text[]))
    WITH ORDINALITY AS x(dt_inicio, dt_final, codigo_produto, ordem)
),
quartos AS (
  SELECT x.ordem, x.dt_inicio, x.codigo_produto AS produzido, q.codigo_especie, sum(q.peso) AS qtde, max(q.dia) AS dia
  FROM pais x
  CROSS JOIN LATERAL torva_fis.efd_tendal_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), x.dt_inicio, x.dt_final, false) q
  WHERE q.codigo_produto = x.codigo_produto
  GROUP BY x.ordem, x.dt_inicio, x.codigo_produto, q.codigo_especie
)
SELECT 'K235' AS reg, torva_fis.efd_data(/*DATAS-018(I)*/greatest(/*DATAS-018(F)*/q.dia/*DATAS-018(I)*/, CAST(:data_inicial AS date))/*DATAS-018(F)*/) AS dt_saida, substr(q.codigo_especie, 1, 60) AS cod_item,
       torva_fis.efd_quantidade(q.qtde, 3) AS qtd, /*SUBSTITUTO-018(I)*/' '/*SUBSTITUTO-018(F)*//*SUBSTITUTO-016(R) coalesce(substr(su.cod_item, 1, 60), ' ') SUBSTITUTO-016(R)*/ AS cod_ins_subst,
       q.ordem AS ordem_pai/*SUBSTITUTO-016(R), su.cod_item AS cod_item_subst, su.tipo_material AS tipo_material_subst,
       su.codigo_material AS codigo_material_subst SUBSTITUTO-016(R)*/
FROM quartos q
/*SUBSTITUTO-016(R) LEFT JOIN LATERAL torva_fis.efd_substituto_k(q.produzido, NULL, q.codigo_especie) su ON true SUBSTITUTO-016(R)*/
ORDER BY q.ordem, q.codigo_especie COLLATE "C"
