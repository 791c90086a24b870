-- The item of a product's technical sheet for which a consumed input is registered as a
-- substitute, at most one row: the greatest of their EFD codes (the product code of a material
-- of type 'P', else "M" and the material code) with its type and material; none when the sheet
-- lists the input as no item's substitute. The input is a material or, when the material is
-- null, the material of a product code. p_por_material (layout 010's supplies) picks the item of
-- the greatest material code instead.
CREATE OR REPLACE FUNCTION torva_fis.efd_substituto_k(p_codigo_produto varchar, p_codigo_material bigint,
                                                      p_produto_consumido varchar DEFAULT NULL,
                                                      p_por_material boolean DEFAULT false)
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
  ORDER BY CASE WHEN p_por_material THEN fi.codigo_material END DESC, i.cod_item COLLATE "C" DESC
  LIMIT 1
$$;

GRANT EXECUTE ON FUNCTION torva_fis.efd_substituto_k(varchar, bigint, varchar, boolean) TO torva_user;

-- The input-invoice rate differential of a company as the layouts up to 015 take it: by the
-- adjustment code of the input category alone (the note's own code is not read), one row per
-- item, truncated to 2 decimals, in every register of the inputs.
-- Not inlined into its caller, as efd_difal_entrada: it reads the company's month alone.
CREATE OR REPLACE FUNCTION torva_fis.efd_difal_entrada_categoria(p_codigo_empresa integer, p_data_inicial date,
                                                                 p_data_final date)
RETURNS TABLE (registro_efd varchar, id_nota_fiscal bigint, codigo_ajuste text, valor numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN QUERY
  SELECT n.registro_efd, n.id_nota_fiscal, trim(c.codigo_ajuste_dif_aliquota)::text,
         trunc(coalesce(n.valor_icms_diferencial, 0), 2)
  FROM torva_fis.v_nota_entrada_icms n
  JOIN torva_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = n.categoria
  WHERE n.codigo_empresa = p_codigo_empresa
    AND n.data_saida_entrada BETWEEN p_data_inicial AND p_data_final
    AND coalesce(n.cod_sit, '00') NOT IN ('02', '03', '04', '05')
    AND n.diferencial_aliquota_icms > 0
    AND nullif(trim(c.codigo_ajuste_dif_aliquota), '') IS NOT NULL;
END
$$;

GRANT EXECUTE ON FUNCTION torva_fis.efd_difal_entrada_categoria(integer, date, date) TO torva_user;
