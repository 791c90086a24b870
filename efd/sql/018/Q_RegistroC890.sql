-- C890: the items of the electronic coupons of one C860 line (its company, day and SAT
-- equipment) summed by CST, CFOP and rate. A cancelled coupon keeps its number in C860's range
-- but none of its amounts, as in C850.
WITH grupos AS (
  SELECT g.data, g.empresa, g.sat, g.ordem
  FROM unnest(CAST(:data_emissao AS date[]), CAST(:codigo_empresa AS integer[]),
              CAST(:sat_numero_serie_equipamento AS text[])) WITH ORDINALITY AS g(data, empresa, sat, ordem)
)
SELECT 'C890' AS reg,
       lpad(n.cst_icms::text, 3, '0') AS cst_icms,
       trunc(n.cfop)::text AS cfop,
       torva_fis.efd_valor(coalesce(n.aliquota_icms, 0)) AS aliq_icms,
       torva_fis.efd_valor_arredondado(coalesce(sum(round(n.valor_contabil, 2)), 0)) AS vl_opr,
       torva_fis.efd_valor(coalesce(sum(n.base_calculo_icms), 0)) AS vl_bc_icms,
       torva_fis.efd_valor(coalesce(sum(n.valor_icms), 0)) AS vl_icms,
       ' ' AS cod_obs,
       g.ordem AS ordem_pai
FROM grupos g
JOIN torva_fis.v_nota_saida_icms n ON n.codigo_empresa = g.empresa AND n.data_emissao = g.data
JOIN torva_mat.nota_saida ns ON ns.sequencial_nota_saida = n.sequencial_nota_saida
JOIN torva_pdv.cupom cu ON cu.id_cupom = ns.id_cupom
JOIN torva_fin.pdv pv ON pv.sequencial_pdv = cu.sequencial_pdv AND pv.sat_numero_serie_equipamento IS NOT DISTINCT FROM g.sat
WHERE n.data_emissao = ANY(CAST(:data_emissao AS date[])) AND n.registro_efd = 'C800'
  AND n.cod_sit NOT IN ('02', '03')
GROUP BY g.ordem, n.cst_icms, trunc(n.cfop), coalesce(n.aliquota_icms, 0)
ORDER BY g.ordem, n.cst_icms, trunc(n.cfop), coalesce(n.aliquota_icms, 0)
