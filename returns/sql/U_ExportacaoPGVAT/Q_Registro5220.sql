-- 5220: the items of an input document; none for a document cancelled, denied or voided, nor an
-- item whose quantity truncated to three decimals is not above 0.
SELECT /*PRG# 8794*/ '5220' AS reg,
       lpad(trunc(v.cfop)::text, 4, '0') AS cfop,
       CASE WHEN trunc(v.cfop) = 1604 THEN NULL
            ELSE torva_fis.pgvat_codigo_item(v.codigo_produto, v.codigo_material) END AS cod_merc,
       CASE WHEN trunc(v.cfop) IN (1306, 1356, 1604, 2306, 2356, 3356) THEN NULL
            ELSE torva_fis.pgvat_quantidade(v.quantidade) END AS qtde_ent,
       torva_fis.pgvat_valor(v.total_item) AS vl_ent,
       torva_fis.pgvat_valor(v.base_calculo_icms) AS vl_bc_icms,
       CASE WHEN trunc(v.cfop) = 1604 THEN torva_fis.pgvat_valor(0) ELSE torva_fis.pgvat_valor(v.aliquota_icms) END AS aliq_icms
FROM torva_fis.v_nota_entrada_icms v
WHERE v.id_nota_fiscal = :id_nota_fiscal
  AND v.cod_sit NOT IN ('02', '03', '04', '05')
  AND trunc(v.quantidade, 3) > 0
ORDER BY v.id_item_nota
