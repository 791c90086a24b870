-- K265 from supplies: per K260 row, the requisition items of its order for its product (a
-- product with a technical sheet) served within its window from warehouses of the registration
-- group; per material its quantity taken, above 0; nothing is returned.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
pais AS (
  SELECT * FROM unnest(CAST(:dt_inicio AS date[]), CAST(:dt_final_janela AS date[]), CAST(:id_tabela_pcp AS bigint[]),
                       CAST(:codigo_produto AS text[])) WITH ORDINALITY AS x(dt_inicio, dt_final, id_tabela_pcp, codigo_produto, ordem)
)
SELECT 'K265' AS reg, 'M' || m.codigo_material AS cod_item, torva_fis.efd_quantidade(sum(ir.quantidade_retirada), 3) AS qtd_cons,
       '0' AS qtd_ret, x.ordem AS ordem_pai, m.codigo_material, m.codigo_unidade_medida, 'M' AS tipo_material
FROM pais x
JOIN torva_ven.produto p ON p.codigo_produto = x.codigo_produto AND p.id_ficha_tecnica IS NOT NULL
JOIN torva_mat.requisicao r ON r.id_tabela_pcp = x.id_tabela_pcp AND r.sequencial_produto = p.sequencial_produto
 AND r.data_atendimento BETWEEN x.dt_inicio AND x.dt_final
JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = r.codigo_almoxarifado
JOIN grupo g ON g.codigo_empresa = a.codigo_empresa
JOIN torva_mat.item_requisicao ir ON ir.id_requisicao = r.id_requisicao
JOIN torva_mat.material m ON m.codigo_material = ir.codigo_material
GROUP BY x.ordem, m.codigo_material, m.codigo_unidade_medida
HAVING sum(ir.quantidade_retirada) > 0
ORDER BY x.ordem, 'M' || m.codigo_material
