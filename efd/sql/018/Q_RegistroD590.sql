-- D590: each bill's items (inputs and outputs), not cancelled, per CST, CFOP and rate.
WITH itens AS (
  SELECT p.ordem, n.cst_icms, n.cfop, n.aliquota_icms, n.valor_contabil, n.base_calculo_icms, n.valor_icms,
         n.base_calculo_icms_st, n.valor_icms_st, n.valor_reducao_base_calculo
  FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  JOIN pg_temp.efd_mes n ON n.tipo_documento = 0 AND n.id_nota_fiscal = p.id
  WHERE coalesce(n.situacao_nfe, ' ') NOT IN ('C', 'G')
  UNION ALL
  SELECT p.ordem, s.cst_icms, s.cfop, s.aliquota_icms, s.valor_contabil, s.base_calculo_icms, s.valor_icms,
         s.base_calculo_icms_st, s.valor_icms_st, s.valor_reducao_base_calculo
  FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  JOIN pg_temp.efd_mes s ON s.tipo_documento = 1 AND s.id_nota_fiscal = p.id
  WHERE coalesce(s.situacao_nfe, ' ') NOT IN ('C', 'G')
)
SELECT 'D590' AS reg,
       lpad(cst_icms::text, 3, '0') AS cst_icms,
       trunc(cfop)::integer::text AS cfop,
       torva_fis.efd_valor(trunc(coalesce(aliquota_icms, 0), 2)) AS aliq_icms,
       torva_fis.efd_valor(sum(coalesce(valor_contabil, 0))) AS vl_opr,
       torva_fis.efd_valor(sum(coalesce(base_calculo_icms, 0))) AS vl_bc_icms,
       torva_fis.efd_valor(sum(coalesce(valor_icms, 0))) AS vl_icms,
       torva_fis.efd_valor(sum(coalesce(base_calculo_icms_st, 0))) AS vl_bc_icms_uf,
       torva_fis.efd_valor(sum(coalesce(valor_icms_st, 0))) AS vl_icms_uf,
       torva_fis.efd_valor(sum(coalesce(valor_reducao_base_calculo, 0))) AS vl_red_bc,
       NULL::text AS cod_obs,
       ordem AS ordem_pai
FROM itens
GROUP BY ordem, cst_icms, cfop, trunc(coalesce(aliquota_icms, 0), 2)
ORDER BY ordem, cst_icms, cfop, trunc(coalesce(aliquota_icms, 0), 2)
