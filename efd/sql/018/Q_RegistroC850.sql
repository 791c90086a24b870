-- C850: an electronic coupon's items summed by CST, CFOP and rate, cancelled coupons left out.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
)
SELECT 'C850' AS reg,
       lpad(n.cst_icms::text, 3, '0') AS cst_icms,
       trunc(n.cfop)::text AS cfop,
       torva_fis.efd_valor(coalesce(n.aliquota_icms, 0)) AS aliq_icms,
       torva_fis.efd_valor_arredondado(coalesce(sum(round(n.valor_contabil, 2)), 0)) AS vl_opr,
       torva_fis.efd_valor(coalesce(sum(n.base_calculo_icms), 0)) AS vl_bc_icms,
       torva_fis.efd_valor(coalesce(sum(n.valor_icms), 0)) AS vl_icms,
       ' ' AS cod_obs,
       d.ordem AS ordem_pai
FROM docs d
-- A coupon's lines are in the run's month (C800 found it there): through the document's index.
JOIN pg_temp.efd_mes n ON n.id_nota_fiscal = d.id AND n.tipo_documento = 1
WHERE n.registro_efd = 'C800' AND n.cod_sit NOT IN ('02', '03')
GROUP BY d.ordem, n.cst_icms, trunc(n.cfop), coalesce(n.aliquota_icms, 0)
ORDER BY d.ordem, n.cst_icms, trunc(n.cfop), coalesce(n.aliquota_icms, 0)
