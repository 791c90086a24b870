-- D190: a transport document's items (inputs and outputs, not cancelled or voided) per CST,
-- CFOP and rate as written: the CST's origin digit becomes 0 ("040" when it is null), and the
-- bases of CST 040 and 090 are left out. Its rules stay equal to those of the CAT 66 update of
-- the assessment.
-- Inputs and outputs take the same columns: one probe of the month per document finds either.
WITH itens AS (
  SELECT p.ordem, n.cst_icms, n.cfop, n.aliquota_icms, n.valor_contabil, n.base_calculo_icms, n.valor_icms,
         n.valor_reducao_base_calculo
  FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  JOIN pg_temp.efd_mes n ON n.tipo_documento IN (0, 1) AND n.id_nota_fiscal = p.id
  WHERE n.cod_sit NOT IN ('02', '03', '04', '05')
), escritos AS (
  SELECT i.*,
         '0' || substr(lpad(coalesce(i.cst_icms::text, '40'), 3, '0'), 2, 2) AS cst,
         trim(to_char(i.cfop, 'FM9999')) AS cfop_texto,
         replace(to_char(coalesce(i.aliquota_icms, 0), 'FM99990.00'), '.', ',') AS aliquota
  FROM itens i
)
SELECT 'D190' AS reg,
       e.cst AS cst_icms,
       nullif(e.cfop_texto, '') AS cfop,
       e.aliquota AS aliq_icms,
       torva_fis.efd_valor_arredondado(sum(coalesce(e.valor_contabil, 0))) AS vl_opr,
       torva_fis.efd_valor_arredondado(sum(CASE WHEN e.cst IN ('040', '090') THEN 0 ELSE coalesce(e.base_calculo_icms, 0) END)) AS vl_bc_icms,
       torva_fis.efd_valor_arredondado(sum(coalesce(e.valor_icms, 0))) AS vl_icms,
       torva_fis.efd_valor_arredondado(sum(coalesce(e.valor_reducao_base_calculo, 0))) AS vl_red_bc,
       NULL::text AS cod_obs,
       e.ordem AS ordem_pai
FROM escritos e
GROUP BY e.ordem, e.cst, e.cfop_texto, e.aliquota
ORDER BY e.ordem, e.cst, e.cfop_texto, e.aliquota
