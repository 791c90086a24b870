-- K292 from supplies: per K290 row, the requisition items served from warehouses of the
-- layout's company group for joint-production orders closed within its window (its start to its
-- end, the period end for an order still open); per material its quantity taken, above 0.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
pais AS (
  SELECT * FROM unnest(CAST(:dt_inicio AS date[]), CAST(:dt_final_janela AS date[]))
    WITH ORDINALITY AS x(dt_inicio, dt_final, ordem)
)
SELECT 'K292' AS reg, 'M' || m.codigo_material AS cod_item, torva_fis.efd_quantidade(sum(ir.quantidade_retirada), 3) AS qtd,
       x.ordem AS ordem_pai, m.codigo_material, m.codigo_unidade_medida, 'M' AS tipo_material
FROM pais x
JOIN torva_pcp.tabela_pcp t ON t.producao_conjunta = 1 AND t.data_encerramento BETWEEN x.dt_inicio AND x.dt_final
JOIN torva_mat.requisicao r ON r.id_tabela_pcp = t.id_tabela_pcp
JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = r.codigo_almoxarifado
JOIN grupo g ON g.codigo_empresa = a.codigo_empresa
JOIN torva_mat.item_requisicao ir ON ir.id_requisicao = r.id_requisicao
JOIN torva_mat.material m ON m.codigo_material = ir.codigo_material
GROUP BY x.ordem, m.codigo_material, m.codigo_unidade_medida
HAVING sum(ir.quantidade_retirada) > 0
ORDER BY x.ordem, 'M' || m.codigo_material
