-- K235 from supplies, layout 014: per K230 row whose product has a technical sheet, the
-- requisition items served within its window from warehouses of the layout's company group for
-- requisitions of its product tied to an order, joint production or not (014 has no K290); per
-- material its quantity taken, only above 0, dated as consumed. The code written is the
-- material's ("M" and its code), so the collection pass lists it as a material. COD_INS_SUBST
-- names the item of the produced product's sheet that the input substitutes (010: the greatest
-- material code among several).
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
pais AS (
  SELECT * FROM unnest(CAST(:dt_inicio AS date[]), CAST(:dt_final_janela AS date[]), CAST(:codigo_produto AS text[]))
    WITH ORDINALITY AS x(dt_inicio, dt_final, codigo_produto, ordem)
),
insumos AS (
  SELECT x.ordem, x.dt_inicio, x.codigo_produto AS produzido, m.codigo_material, m.codigo_unidade_medida,
         sum(ir.quantidade_retirada) AS qtde,
         max(r.data_atendimento) AS dia
  FROM pais x
  JOIN torva_ven.produto p ON p.codigo_produto = x.codigo_produto
  JOIN torva_pcp.ficha_tecnica ft ON ft.id_ficha_tecnica = p.id_ficha_tecnica
  JOIN torva_mat.requisicao r ON r.sequencial_produto = p.sequencial_produto
   AND r.data_atendimento BETWEEN x.dt_inicio AND x.dt_final
  JOIN torva_pcp.tabela_pcp t ON t.id_tabela_pcp = r.id_tabela_pcp
  JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = r.codigo_almoxarifado
  JOIN grupo g ON g.codigo_empresa = a.codigo_empresa
  JOIN torva_mat.item_requisicao ir ON ir.id_requisicao = r.id_requisicao
  JOIN torva_mat.material m ON m.codigo_material = ir.codigo_material
  GROUP BY x.ordem, x.dt_inicio, x.codigo_produto, m.codigo_material, m.codigo_unidade_medida
  HAVING sum(ir.quantidade_retirada) > 0
)
SELECT 'K235' AS reg, torva_fis.efd_data(i.dia) AS dt_saida,
       'M' || i.codigo_material AS cod_item, torva_fis.efd_quantidade(i.qtde, 3) AS qtd,
       coalesce(substr(su.cod_item, 1, 60), ' ') AS cod_ins_subst,
       i.ordem AS ordem_pai, i.codigo_unidade_medida, 'M' AS tipo_material, i.codigo_material, su.cod_item AS cod_item_subst,
       su.tipo_material AS tipo_material_subst, su.codigo_material AS codigo_material_subst
FROM insumos i
LEFT JOIN LATERAL torva_fis.efd_substituto_k(i.produzido, i.codigo_material/*MATERIAL-010(R), NULL, true MATERIAL-010(R)*/) su ON true
ORDER BY i.ordem, to_char(i.dia, 'DDMMYYYY'), i.codigo_material
