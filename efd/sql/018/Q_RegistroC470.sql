-- C470: the items of a coupon with a quantity above zero at three decimals, cancelled coupons
-- left out.
SELECT 'C470' AS reg,
       -- an item without product is the material's, as in 0200 (the field is required)
       coalesce(n.codigo_produto, 'M' || n.codigo_material::text) AS cod_item,
       replace(CAST(trunc(n.quantidade, 3) AS numeric(20, 3))::text, '.', ',') AS qtd,
       '000' AS qtd_canc,
       trim(n.unidade_medida) AS unid,
       torva_fis.efd_valor_arredondado(coalesce(/*VALOR-018(I)*/n.valor_contabil/*VALOR-018(F)*//*VALOR-006(R) round(n.total_item, 2) VALOR-006(R)*/, 0)) AS vl_item,
       lpad(n.cst_icms::text, 3, '0') AS cst_icms,
       trunc(n.cfop)::text AS cfop,
       torva_fis.efd_valor(coalesce(n.aliquota_icms, 0)) AS aliq_icms,
       torva_fis.efd_valor(coalesce(n.valor_pis, 0)) AS vl_pis,
       torva_fis.efd_valor(coalesce(n.valor_cofins, 0)) AS vl_cofins,
       p.ordem AS ordem_pai
FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN torva_fis.v_nota_saida_icms n ON n.id_nota_fiscal = p.id
WHERE n.id_nota_fiscal = ANY(CAST(:id_nota_fiscal AS bigint[])) AND n.cod_sit NOT IN ('02', '03', '04', '05')
  AND trunc(n.quantidade, 3) > 0
ORDER BY p.ordem, n.id_item_nota
