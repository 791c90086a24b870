-- C191: the poverty fund of the items of one C190 line (its CST, CFOP and rate), split by the
-- CST, for a document without interstate shares of the destination state (no C101).
WITH grupos AS (
  SELECT g.id, g.cst, g.cfop, g.aliquota, g.ordem
  FROM unnest(CAST(:id_nota_fiscal AS bigint[]), CAST(:cst AS integer[]), CAST(:cfop AS numeric[]),
              CAST(:aliquota AS numeric[])) WITH ORDINALITY AS g(id, cst, cfop, aliquota, ordem)
  WHERE g.id IS NOT NULL
), itens AS (
  SELECT g.ordem, g.cst, n.valor_combate_pobreza_total AS fcp
  FROM grupos g
  JOIN pg_temp.efd_mes n ON n.tipo_documento = 0 AND n.id_nota_fiscal = g.id AND n.cst_icms = g.cst AND trunc(n.cfop) = g.cfop
   AND coalesce(n.aliquota_icms, 0) = g.aliquota
  WHERE n.cod_sit NOT IN ('02', '03', '04', '05') AND n.valor_combate_pobreza_total > 0
    AND NOT EXISTS (SELECT 1 FROM pg_temp.efd_mes x
                    WHERE x.tipo_documento = 0 AND x.id_nota_fiscal = g.id
                      AND coalesce(x.situacao_nfe, ' ') NOT IN ('C', 'G')
                      AND x.valor_icms_inter_destino_total > 0 AND x.aliq_icms_interna_uf_destino > 0
                      AND x.uf <> x.uf_empresa)
  UNION ALL
  SELECT g.ordem, g.cst, n.vlr_combate_pobreza_tot
  FROM grupos g
  JOIN pg_temp.efd_mes n ON n.tipo_documento = 1 AND n.id_nota_fiscal = g.id AND n.cst_icms = g.cst AND trunc(n.cfop) = g.cfop
   AND coalesce(n.aliquota_icms, 0) = g.aliquota
  WHERE n.cod_sit NOT IN ('02', '03', '04', '05') AND n.vlr_combate_pobreza_tot > 0
    AND NOT EXISTS (SELECT 1 FROM pg_temp.efd_mes x
                    WHERE x.tipo_documento = 1 AND x.id_nota_fiscal = g.id
                      AND coalesce(x.situacao_nfe, ' ') NOT IN ('C', 'G')
                      AND x.vlr_icms_inter_uf_destino_tot > 0 AND x.aliq_icms_interna_uf_destino > 0
                      AND x.uf <> x.uf_empresa)
)
SELECT 'C191' AS reg,
       torva_fis.efd_valor(CASE WHEN lpad(i.cst::text, 3, '0') IN ('000', '010', '020', '051', '070') THEN sum(i.fcp) ELSE 0 END) AS vl_fcp_op,
       torva_fis.efd_valor(CASE WHEN lpad(i.cst::text, 3, '0') IN ('030', '070', '090', '201', '202', '203', '900') THEN sum(i.fcp) ELSE 0 END) AS vl_fcp_st,
       torva_fis.efd_valor(CASE WHEN lpad(i.cst::text, 3, '0') IN ('060', '500') THEN sum(i.fcp) ELSE 0 END) AS vl_fcp_ret,
       i.ordem AS ordem_pai
FROM itens i
GROUP BY i.ordem, i.cst
ORDER BY i.ordem
