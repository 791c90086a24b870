-- Functions the assessment registers of the EFD ICMS/IPI exporters share: the input-invoice
-- rate differential of a company's period and the item code of a material.

-- The rate-differential rows of a company's input invoices entered in the period (the company
-- alone, not its group), not cancelled or denied: one row per item with a differential and an
-- adjustment code (the item's, else its category's), the value truncated to 2 decimals.
-- A function of its own (not inlined into the caller): the period and the company come into its
-- statement as values, so it reads the company's month through the invoices' index whatever the
-- history; inlined beside the assessment's header row, it read every input ever stored.
CREATE OR REPLACE FUNCTION torva_fis.efd_difal_entrada(p_codigo_empresa integer, p_data_inicial date, p_data_final date)
RETURNS TABLE (registro_efd varchar, id_nota_fiscal bigint, codigo_ajuste text, valor numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN QUERY
  SELECT n.registro_efd, n.id_nota_fiscal,
         coalesce(nullif(trim(n.cod_ajuste_difal), ''), nullif(trim(c.codigo_ajuste_dif_aliquota), '')),
         trunc(coalesce(n.valor_icms_diferencial, 0), 2)
  FROM torva_fis.v_nota_entrada_icms n
  LEFT JOIN torva_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = n.categoria
  WHERE n.codigo_empresa = p_codigo_empresa
    AND n.data_saida_entrada BETWEEN p_data_inicial AND p_data_final
    AND coalesce(n.cod_sit, '00') NOT IN ('02', '03', '04', '05')
    AND n.diferencial_aliquota_icms > 0
    AND coalesce(nullif(trim(n.cod_ajuste_difal), ''), nullif(trim(c.codigo_ajuste_dif_aliquota), '')) IS NOT NULL;
END
$$;

-- The same lines for a run whose month (pg_temp.efd_mes) holds them: the companies p_mes_empresas
-- from p_mes_inicio to p_mes_fim. The lines are then the month's, found without reading the
-- view again, and each one's differential its item's, by its key; a period or company outside
-- the month reads the view as above.
CREATE OR REPLACE FUNCTION torva_fis.efd_difal_entrada(p_codigo_empresa integer, p_data_inicial date, p_data_final date,
                                                       p_mes_empresas integer[], p_mes_inicio date, p_mes_fim date)
RETURNS TABLE (registro_efd varchar, id_nota_fiscal bigint, codigo_ajuste text, valor numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF to_regclass('pg_temp.efd_mes') IS NULL OR p_codigo_empresa IS NULL OR NOT p_codigo_empresa = ANY(p_mes_empresas)
     OR p_data_inicial < p_mes_inicio OR p_data_final > p_mes_fim THEN
    RETURN QUERY SELECT * FROM torva_fis.efd_difal_entrada(p_codigo_empresa, p_data_inicial, p_data_final);
    RETURN;
  END IF;
  RETURN QUERY
  SELECT n.registro_efd, n.id_nota_fiscal,
         coalesce(nullif(trim(n.cod_ajuste_difal), ''), nullif(trim(c.codigo_ajuste_dif_aliquota), '')),
         trunc(coalesce(it.valor_icms_diferencial, 0), 2)
  FROM pg_temp.efd_mes n
  JOIN torva_nfe.item_nota it ON it.id_item_nota = n.id_item_nota
  LEFT JOIN torva_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = n.categoria
  WHERE n.tipo_documento = 0
    AND n.codigo_empresa = p_codigo_empresa
    AND n.data_saida_entrada BETWEEN p_data_inicial AND p_data_final
    AND coalesce(n.cod_sit, '00') NOT IN ('02', '03', '04', '05')
    AND n.diferencial_aliquota_icms > 0
    AND coalesce(nullif(trim(n.cod_ajuste_difal), ''), nullif(trim(c.codigo_ajuste_dif_aliquota), '')) IS NOT NULL;
END
$$;

-- The code of a material's principal product (the first one), null when it has none.
CREATE OR REPLACE FUNCTION torva_fis.efd_produto_principal(p_codigo_material bigint)
RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT p.codigo_produto
  FROM torva_ven.produto p
  WHERE p.codigo_material = p_codigo_material AND p.principal = 1
  ORDER BY p.sequencial_produto
  LIMIT 1
$$;

GRANT EXECUTE ON FUNCTION torva_fis.efd_difal_entrada(integer, date, date),
  torva_fis.efd_difal_entrada(integer, date, date, integer[], date, date),
  torva_fis.efd_produto_principal(bigint) TO torva_user;
