-- C490: the items of a reduction's coupons summed by CST, CFOP and rate, cancelled coupons left out.
-- The coupons' lines are the run's month's (pg_temp.efd_mes), found by their document.
WITH reducoes AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_reducao_z AS bigint[])) WITH ORDINALITY AS p(id, ordem)
)
SELECT 'C490' AS reg,
       lpad(n.cst_icms::text, 3, '0') AS cst_icms,
       trunc(n.cfop)::text AS cfop,
       torva_fis.efd_valor(coalesce(n.aliquota_icms, 0)) AS aliq_icms,
       torva_fis.efd_valor_arredondado(coalesce(sum(round(n.valor_contabil, 2)), 0)) AS vl_opr,
       torva_fis.efd_valor(coalesce(sum(n.base_calculo_icms), 0)) AS vl_bc_icms,
       torva_fis.efd_valor(coalesce(sum(n.valor_icms), 0)) AS vl_icms,
       ' ' AS cod_obs,
       r.ordem AS ordem_pai
FROM /*CUPONS-018(I)*/torva_fis.efd_cupons_reducao_z/*CUPONS-018(F)*//*CUPONS-006(R) torva_fis.efd_cupons_serie_reducao_z CUPONS-006(R)*/(CAST(:id_reducao_z AS bigint[])) c
JOIN reducoes r ON r.id = c.id_reducao_z
JOIN pg_temp.efd_mes n ON n.tipo_documento = 1 AND n.id_nota_fiscal = c.id_nota_fiscal
WHERE n.registro_efd = 'C400' AND n.cod_sit NOT IN ('02', '03', '04', '05')
GROUP BY r.ordem, n.cst_icms, trunc(n.cfop), coalesce(n.aliquota_icms, 0)
ORDER BY r.ordem, n.cst_icms, trunc(n.cfop), coalesce(n.aliquota_icms, 0)
