-- C590: a service bill's items summed by CST, CFOP and rate (truncated to 2 decimals).
-- The bill's lines are the run's month's (pg_temp.efd_mes, read through the document's index):
-- its parent is a bill of the month.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
), itens AS (
  SELECT d.ordem, n.cst_icms, trunc(n.cfop) AS cfop, trunc(coalesce(n.aliquota_icms, 0), 2) AS aliquota,
         round(n.total_item, 2) AS total_item, n.base_calculo_icms, n.valor_icms, n.base_calculo_icms_st,
         n.valor_icms_st, n.valor_reducao_base_calculo
  FROM docs d JOIN pg_temp.efd_mes n ON n.id_nota_fiscal = d.id AND n.tipo_documento = 1
  UNION ALL
  SELECT d.ordem, n.cst_icms, trunc(n.cfop), trunc(coalesce(n.aliquota_icms, 0), 2), round(n.total_item, 2),
         n.base_calculo_icms, n.valor_icms, n.base_calculo_icms_st, n.valor_icms_st, n.valor_reducao_base_calculo
  FROM docs d JOIN pg_temp.efd_mes n ON n.id_nota_fiscal = d.id AND n.tipo_documento = 0
)
SELECT 'C590' AS reg,
       lpad(i.cst_icms::text, 3, '0') AS cst_icms,
       i.cfop::text AS cfop,
       torva_fis.efd_valor(i.aliquota) AS aliq_icms,
       torva_fis.efd_valor_arredondado(coalesce(sum(i.total_item), 0)) AS vl_opr,
       torva_fis.efd_valor(coalesce(sum(i.base_calculo_icms), 0)) AS vl_bc_icms,
       torva_fis.efd_valor(coalesce(sum(i.valor_icms), 0)) AS vl_icms,
       torva_fis.efd_valor(coalesce(sum(i.base_calculo_icms_st), 0)) AS vl_bc_icms_st,
       torva_fis.efd_valor(coalesce(sum(i.valor_icms_st), 0)) AS vl_icms_st,
       torva_fis.efd_valor_arredondado(coalesce(sum(i.valor_reducao_base_calculo), 0)) AS vl_red_bc,
       ' ' AS cod_obs,
       i.ordem AS ordem_pai
FROM itens i
GROUP BY i.ordem, i.cst_icms, i.cfop, i.aliquota
ORDER BY i.ordem, i.cst_icms, i.cfop, i.aliquota
