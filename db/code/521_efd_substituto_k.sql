-- The item of a product's technical sheet for which a consumed input is registered as a
-- substitute, at most one row: the greatest of their EFD codes (the product code of a material
-- of type 'P', else "M" and the material code) with its type and material; none when the sheet
-- lists the input as no item's substitute. The input is a material or, when the material is
-- null, the material of a product code.
CREATE OR REPLACE FUNCTION torva_fis.efd_substituto_k(p_codigo_produto varchar, p_codigo_material bigint,
                                                      p_produto_consumido varchar DEFAULT NULL)
RETURNS TABLE (cod_item varchar, tipo_material varchar, codigo_material bigint)
LANGUAGE sql STABLE AS $$
  SELECT i.cod_item, i.tipo_material, fi.codigo_material
  FROM torva_ven.produto pk
  JOIN torva_pcp.ficha_tecnica_item fi ON fi.id_ficha_tecnica = pk.id_ficha_tecnica
  JOIN torva_pcp.ficha_tecnica_item_sub fs ON fs.id_ficha_tecnica = fi.id_ficha_tecnica
   AND fs.codigo_material = fi.codigo_material
  CROSS JOIN LATERAL torva_fis.efd_item_k(fi.codigo_material) i
  WHERE pk.codigo_produto = p_codigo_produto
    AND (fs.codigo_material_substituto = p_codigo_material
         OR (p_codigo_material IS NULL
             AND fs.codigo_material_substituto IN (SELECT pc.codigo_material FROM torva_ven.produto pc
                                                   WHERE pc.codigo_produto = p_produto_consumido)))
  ORDER BY i.cod_item COLLATE "C" DESC
  LIMIT 1
$$;

GRANT EXECUTE ON FUNCTION torva_fis.efd_substituto_k(varchar, bigint, varchar) TO torva_user;
