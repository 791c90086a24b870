-- 5440: the items of an output document that are their material's main product, with their
-- freight in the value; none for a document cancelled, denied or voided.
SELECT /*PRG# 8794*/ '5440' AS reg,
       lpad(trunc(v.cfop)::text, 4, '0') AS cfop,
       torva_fis.pgvat_codigo_item(v.codigo_produto, v.codigo_material) AS cod_merc,
       torva_fis.pgvat_quantidade(v.quantidade) AS qtde_sai,
       torva_fis.pgvat_valor(coalesce(v.total_item, 0) + coalesce(v.valor_frete, 0)) AS vl_sai,
       torva_fis.pgvat_valor(v.base_calculo_icms) AS vl_bc_icms,
       torva_fis.pgvat_valor(v.aliquota_icms) AS aliq_icms,
       torva_fis.pgvat_valor(v.valor_icms) AS vl_icms
FROM torva_fis.v_nota_saida_icms v
WHERE v.id_nota_fiscal = :id_nota_fiscal
  AND v.cod_sit NOT IN ('02', '03', '04', '05')
  AND EXISTS (SELECT 1 FROM torva_ven.produto p
              WHERE p.codigo_produto = trim(v.codigo_produto) AND p.principal = 1)
ORDER BY v.id_item_nota
