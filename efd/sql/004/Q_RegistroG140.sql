-- G140: the asset items of the entry note of G130, numbered in order; a material of type 'M' or
-- 'S' as "M" and its code, any other by its principal product.
WITH pai AS (
  SELECT p.sequencial_nota_entrada, p.ordem
  FROM unnest(CAST(:sequencial_nota_entrada AS bigint[])) WITH ORDINALITY AS p(sequencial_nota_entrada, ordem)
),
itens AS (
  SELECT p.ordem, ie.sequencial_item_entrada,
         CASE WHEN m.tipo_material IN ('M', 'S') THEN 'M' || m.codigo_material::text ELSE pr.codigo_produto END AS cod_item
  FROM pai p
  JOIN torva_mat.item_entrada ie ON ie.sequencial_nota_entrada = p.sequencial_nota_entrada
  JOIN torva_fis.bem b ON b.sequencial_item_entrada = ie.sequencial_item_entrada
  LEFT JOIN torva_mat.material m ON m.codigo_material = ie.codigo_material
  LEFT JOIN torva_ven.produto pr ON pr.codigo_material = m.codigo_material AND pr.principal = 1
)
SELECT 'G140' AS reg, row_number() OVER (PARTITION BY i.ordem ORDER BY i.sequencial_item_entrada) AS num_item, i.cod_item,
       i.ordem AS ordem_pai
FROM itens i
ORDER BY i.ordem, i.sequencial_item_entrada
