-- G140 of layout 013: per G130 line, every asset entry of its document item, whatever the asset,
-- numbered from 1, coded as 0200 codes it (the product, else "M" and the material). The guide of
-- 2019 has no quantity, unit or applied ICMS values here. The documents' ids restrict the view
-- first (= ANY of an array), so it is not read whole: an asset's document may be of any month.
WITH pais AS (
  SELECT n.ordem, n.id_nota_fiscal/*ITEM-013(I)*/, it.id_item_nota/*ITEM-013(F)*/
  FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS n(id_nota_fiscal, ordem)
  /*ITEM-013(I)*/JOIN unnest(CAST(:id_item_nota AS bigint[])) WITH ORDINALITY AS it(id_item_nota, ordem) ON it.ordem = n.ordem/*ITEM-013(F)*/
),
itens AS (
  SELECT DISTINCT p.ordem, bem.id_bem, v.id_item_nota,
         CASE WHEN nullif(trim(v.codigo_produto), '') IS NOT NULL THEN trim(v.codigo_produto)
              ELSE 'M' || coalesce(v.codigo_material, ie.codigo_material) END AS codigo_produto
  FROM pais p
  JOIN torva_fis.v_nota_entrada_icms v ON v.id_nota_fiscal = p.id_nota_fiscal/*ITEM-013(I)*/ AND v.id_item_nota = p.id_item_nota/*ITEM-013(F)*/
  JOIN torva_mat.item_entrada ie ON ie.id_item_nota = v.id_item_nota
  JOIN torva_fis.bem bem ON bem.sequencial_item_entrada = ie.sequencial_item_entrada
  WHERE v.id_nota_fiscal = ANY(CAST(:id_nota_fiscal AS bigint[]))
)
SELECT 'G140' AS reg,
       row_number() OVER (PARTITION BY i.ordem ORDER BY i.id_item_nota, i.id_bem)::text AS num_item,
       i.codigo_produto AS cod_item,
       i.ordem AS ordem_pai
FROM itens i
ORDER BY i.ordem, i.id_item_nota, i.id_bem
