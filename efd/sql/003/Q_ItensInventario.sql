-- The items an inventory row may name: every product as "P" and its code, every material as "M"
-- and its code.
SELECT 'P' || p.codigo_produto AS "Código", p.descricao AS "Descrição", p.codigo_unidade_medida AS "Unidade Medida"
FROM torva_ven.produto p
UNION ALL
SELECT 'M' || m.codigo_material::text, m.nome, m.codigo_unidade_medida
FROM torva_mat.material m
