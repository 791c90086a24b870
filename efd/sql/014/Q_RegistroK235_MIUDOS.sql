-- K235 from offal, layout 014: per K230 row whose product has a technical sheet, the heads of
-- each raw material received from slaughter of its product's raw-material group, in the share
-- its quantity produced has of the group's production in its window, joint production or not
-- (014 has no K290), dated as consumed. COD_INS_SUBST names the item of the produced product's
-- sheet that the input substitutes.
WITH pais AS (
  SELECT * FROM unnest(CAST(:dt_inicio AS date[]), CAST(:dt_final_janela AS date[]), CAST(:codigo_produto AS text[]),
                       CAST(:qtde_enc AS numeric[])) WITH ORDINALITY AS x(dt_inicio, dt_final, codigo_produto, qtde_enc, ordem)
)
SELECT 'K235' AS reg, torva_fis.efd_data(m.dia) AS dt_saida, substr(m.codigo_produto, 1, 60) AS cod_item,
       torva_fis.efd_quantidade(m.qtde, 3) AS qtd, coalesce(substr(su.cod_item, 1, 60), ' ') AS cod_ins_subst,
       x.ordem AS ordem_pai, su.cod_item AS cod_item_subst, su.tipo_material AS tipo_material_subst,
       su.codigo_material AS codigo_material_subst
FROM pais x
CROSS JOIN LATERAL torva_fis.efd_miudos_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), x.dt_inicio, x.dt_final, x.codigo_produto,
                                          x.qtde_enc, CAST(NULL AS boolean)) m
LEFT JOIN LATERAL torva_fis.efd_substituto_k(x.codigo_produto, NULL, m.codigo_produto) su ON true
WHERE EXISTS (SELECT 1 FROM torva_ven.produto pf
              JOIN torva_pcp.ficha_tecnica ft ON ft.id_ficha_tecnica = pf.id_ficha_tecnica
              WHERE pf.codigo_produto = x.codigo_produto)
ORDER BY x.ordem, to_char(m.dia, 'DDMMYYYY'), m.codigo_produto COLLATE "C"
