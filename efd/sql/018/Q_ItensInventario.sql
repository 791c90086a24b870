-- The items an inventory row may name (the search of the code cell and a typed code): a material
-- of type 'M' or 'S' as "M" and its code, any other by its products.
SELECT 'M' || m.codigo_material::text AS "Código", m.nome AS "Descrição", m.codigo_unidade_medida AS "Unidade Medida"
FROM torva_mat.material m WHERE m.tipo_material IN ('M', 'S')
UNION ALL
SELECT p.codigo_produto, p.descricao, coalesce(p.codigo_unidade_medida, m.codigo_unidade_medida)
FROM torva_mat.material m JOIN torva_ven.produto p ON p.codigo_material = m.codigo_material
WHERE coalesce(m.tipo_material, ' ') NOT IN ('M', 'S')
