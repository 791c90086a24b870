-- C190: a document's items summed by CST, CFOP and ICMS rate, cancelled documents left out.
-- Its rules must stay equal to those of torva_fis.pkg_apuracao_icms.atualiza_portaria_cat66.
-- VL_RED_BC adds the desonerated base times its rate of the inputs (of every item for 017; of
-- none for 016).
-- Each parent's id reads its lines of the run's month (pg_temp.efd_mes) through the document's index.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
), itens AS (
  -- One probe of the month per parent for its inputs and outputs alike, each side's reduction and
  -- poverty fund chosen on the line.
  SELECT d.ordem, n.id_nota_fiscal, n.cst_icms, trunc(n.cfop) AS cfop, coalesce(n.aliquota_icms, 0) AS aliquota,
         n.valor_contabil, n.base_calculo_icms, n.valor_icms, n.base_calculo_icms_st, n.valor_icms_st,
         n.aliquota_ipi, n.vlr_ipi_item,
         coalesce(n.valor_reducao_base_calculo, 0)
           + CASE WHEN n.tipo_documento = 0
                  THEN 0 /*REDUCAO-ENTRADAS-017(I)*/ + coalesce(n.base_desoneracao_icms * n.aliquota_desoneracao_icms / 100, 0) /*REDUCAO-ENTRADAS-017(F)*/
                  ELSE 0 /*REDUCAO-SAIDAS-017(R) + coalesce(n.base_desoneracao_icms * n.aliquota_desoneracao_icms / 100, 0) REDUCAO-SAIDAS-017(R)*/
             END AS reducao,
         CASE WHEN n.tipo_documento = 0 THEN n.valor_combate_pobreza_total ELSE n.vlr_combate_pobreza_tot END AS fcp
  FROM docs d
  JOIN pg_temp.efd_mes n ON n.id_nota_fiscal = d.id AND n.tipo_documento IN (0, 1)
  WHERE n.cod_sit NOT IN ('02', '03', '04', '05')
)
SELECT 'C190' AS reg,
       lpad(i.cst_icms::text, 3, '0') AS cst_icms,
       i.cfop::text AS cfop,
       torva_fis.efd_valor(i.aliquota) AS aliq_icms,
       torva_fis.efd_valor_arredondado(coalesce(sum(i.valor_contabil), 0)) AS vl_opr,
       torva_fis.efd_valor(coalesce(sum(i.base_calculo_icms), 0)) AS vl_bc_icms,
       torva_fis.efd_valor(coalesce(sum(i.valor_icms), 0)) AS vl_icms,
       torva_fis.efd_valor(coalesce(sum(i.base_calculo_icms_st), 0)) AS vl_bc_icms_st,
       torva_fis.efd_valor(coalesce(sum(i.valor_icms_st) FILTER (WHERE coalesce(i.base_calculo_icms_st, 0) <> 0), 0)) AS vl_icms_st,
       torva_fis.efd_valor_arredondado(coalesce(sum(i.reducao), 0)) AS vl_red_bc,
       torva_fis.efd_valor(coalesce(sum(i.vlr_ipi_item) FILTER (WHERE coalesce(i.aliquota_ipi, 0) <> 0), 0)) AS vl_ipi,
       ' ' AS cod_obs,
       CASE WHEN sum(i.fcp) > 0 THEN i.id_nota_fiscal END AS id_nota_c191,
       i.cst_icms AS cst,
       i.cfop AS cfop_grupo,
       i.aliquota AS aliquota_grupo,
       i.ordem AS ordem_pai
FROM itens i
GROUP BY i.ordem, i.id_nota_fiscal, i.cst_icms, i.cfop, i.aliquota
ORDER BY i.ordem, i.cst_icms, i.cfop, i.aliquota
