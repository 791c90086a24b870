-- CR 14: the interstate documents of one CFOP (its text: four digits, or with its decimal) by
-- the GIA code of the counterpart's state. Inputs carry the benefit "0", outputs the marker
-- that sends the writer to the free-trade-zone sales of CR 18.
WITH itens AS (
  SELECT CASE WHEN n.cfop = trunc(n.cfop) THEN trunc(n.cfop)::bigint::text ELSE to_char(n.cfop, 'FM9999.0') END AS cfop,
         e.codigo_uf_gia AS uf, '0' AS benef,
         n.valor_contabil, n.base_calculo_icms, n.valor_icms, n.valor_icms_outras,
         0::numeric AS icms_cobrado_st, n.valor_icms_st AS outros_produtos
  FROM torva_fis.v_nota_entrada_icms n
  JOIN torva_mat.estado e ON e.uf = n.uf
  WHERE n.codigo_empresa = :codigo_empresa
    AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
    AND coalesce(n.situacao_nfe, '') NOT IN ('C', 'G')
    AND ((n.cfop > 2000 AND n.cfop < 3000) OR (n.cfop > 6000 AND n.cfop < 7000))
    AND e.codigo_uf_gia NOT IN (9, 11, 26)
  UNION ALL
  SELECT CASE WHEN s.cfop = trunc(s.cfop) THEN trunc(s.cfop)::bigint::text ELSE to_char(s.cfop, 'FM9999.0') END,
         e.codigo_uf_gia, 'BENEF',
         s.valor_contabil, s.base_calculo_icms, s.valor_icms, s.valor_icms_outras,
         s.valor_icms_st, 0::numeric
  FROM torva_fis.v_nota_saida_icms s
  JOIN torva_mat.estado e ON e.uf = s.uf
  WHERE s.codigo_empresa = :codigo_empresa
    AND s.data_emissao BETWEEN :data_inicial AND :data_final
    AND coalesce(s.situacao_nfe, '') NOT IN ('C', 'G')
    AND coalesce(s.isenta_valor_contabil, 0) <> 1
    AND ((s.cfop > 2000 AND s.cfop < 3000) OR (s.cfop > 6000 AND s.cfop < 7000))
    AND e.codigo_uf_gia NOT IN (9, 11, 26)
)
SELECT cfop, uf, benef,
       sum(coalesce(valor_contabil, 0)) AS valor_contabil_1,
       sum(coalesce(base_calculo_icms, 0)) AS base_calculo_1,
       sum(coalesce(valor_icms, 0)) AS impostos,
       sum(coalesce(valor_icms_outras, 0)) AS outras,
       sum(coalesce(icms_cobrado_st, 0)) AS icms_cobrado_st,
       sum(coalesce(outros_produtos, 0)) AS outros_produtos
FROM itens
WHERE cfop = :cfop
GROUP BY cfop, uf, benef
ORDER BY uf, benef
