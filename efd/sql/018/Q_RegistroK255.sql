-- K255: per K250 row, the materials returned that day from processing by third parties for
-- orders with an item of its product; COD_INS_SUBST names the item of the product's technical
-- sheet that lists the material as its substitute (the greatest code when several do). 014,
-- which has no K300, takes the returns of joint orders too.
WITH pais AS (
  SELECT * FROM unnest(CAST(:data_encerramento AS date[]), CAST(:codigo_produto AS text[]))
    WITH ORDINALITY AS x(dia, codigo_produto, ordem)
)
SELECT 'K255' AS reg, torva_fis.efd_data(x.dia) AS dt_cons, substr(it.cod_item, 1, 60) AS cod_item,
       torva_fis.efd_quantidade(r.qtde, 3) AS qtd, coalesce(substr(su.cod_item, 1, 60), ' ') AS cod_ins_subst,
       x.ordem AS ordem_pai, it.tipo_material, r.codigo_material, r.codigo_unidade_medida,
       su.cod_item AS cod_item_subst, su.tipo_material AS tipo_material_subst, su.codigo_material AS codigo_material_subst
FROM pais x
CROSS JOIN LATERAL torva_fis.efd_retorno_beneficiamento(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), x.dia, /*CONJUNTA-018(I)*/ false /*CONJUNTA-018(F)*/ /*CONJUNTA-014(R) CAST(NULL AS boolean) CONJUNTA-014(R)*/, x.codigo_produto) r
CROSS JOIN LATERAL torva_fis.efd_item_k(r.codigo_material) it
LEFT JOIN LATERAL (SELECT s.cod_item, s.tipo_material, s.codigo_material
                   FROM torva_ven.produto pk
                   JOIN torva_pcp.ficha_tecnica_item fi ON fi.id_ficha_tecnica = pk.id_ficha_tecnica
                   JOIN torva_pcp.ficha_tecnica_item_sub fs ON fs.id_ficha_tecnica = fi.id_ficha_tecnica
                    AND fs.codigo_material = fi.codigo_material AND fs.codigo_material_substituto = r.codigo_material
                   CROSS JOIN LATERAL (SELECT i.cod_item, i.tipo_material, fi.codigo_material
                                       FROM torva_fis.efd_item_k(fi.codigo_material) i) s
                   WHERE pk.codigo_produto = x.codigo_produto
                   ORDER BY s.cod_item COLLATE "C" DESC
                   LIMIT 1) su ON true
ORDER BY x.ordem, it.cod_item COLLATE "C"
