-- K235 from offal: per K230 row, the heads of each raw material received from slaughter of its
-- product's raw-material group, in the share its quantity produced has of the group's
-- production in its window (not joint production).
-- COD_INS_SUBST is empty; 016 names the item of the produced product's sheet that the input
-- substitutes. 015 dates the consumption as it was and needs the
-- produced product's sheet.
-- 014 reads a file of its own folder.
WITH pais AS (
  SELECT * FROM unnest(CAST(:dt_inicio AS date[]), CAST(:dt_final_janela AS date[]), CAST(:codigo_produto AS text[]),
                       CAST(:qtde_enc AS numeric[])) WITH ORDINALITY AS x(dt_inicio, dt_final, codigo_produto, qtde_enc, ordem)
)
SELECT 'K235' AS reg, torva_fis.efd_data(/*DATAS-018(I)*/greatest(/*DATAS-018(F)*/m.dia/*DATAS-018(I)*/, CAST(:data_inicial AS date))/*DATAS-018(F)*/) AS dt_saida, substr(m.codigo_produto, 1, 60) AS cod_item,
       torva_fis.efd_quantidade(m.qtde, 3) AS qtd, /*SUBSTITUTO-018(I)*/' '/*SUBSTITUTO-018(F)*//*SUBSTITUTO-016(R) coalesce(substr(su.cod_item, 1, 60), ' ') SUBSTITUTO-016(R)*/ AS cod_ins_subst,
       x.ordem AS ordem_pai/*SUBSTITUTO-016(R), su.cod_item AS cod_item_subst, su.tipo_material AS tipo_material_subst,
       su.codigo_material AS codigo_material_subst SUBSTITUTO-016(R)*/
FROM pais x
CROSS JOIN LATERAL torva_fis.efd_miudos_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), x.dt_inicio, x.dt_final, x.codigo_produto,
                                          x.qtde_enc, false) m
/*SUBSTITUTO-016(R) LEFT JOIN LATERAL torva_fis.efd_substituto_k(x.codigo_produto, NULL, m.codigo_produto) su ON true SUBSTITUTO-016(R)*/
/*FICHA-015(R) WHERE EXISTS (SELECT 1 FROM torva_ven.produto pf
                            JOIN torva_pcp.ficha_tecnica ft ON ft.id_ficha_tecnica = pf.id_ficha_tecnica
                            WHERE pf.codigo_produto = x.codigo_produto) FICHA-015(R)*/
ORDER BY x.ordem, to_char(/*DATAS-018(I)*/greatest(/*DATAS-018(F)*/m.dia/*DATAS-018(I)*/, CAST(:data_inicial AS date))/*DATAS-018(F)*/, 'DDMMYYYY'), m.codigo_produto COLLATE "C"
