-- CR 10: outputs and inputs of the period summed by the CFOP's integer part; the transfers
-- 1602, 5602 and 5927 and the items whose amounts add up to nothing are left out.
WITH itens AS (
  SELECT trunc(s.cfop) AS cfop, s.valor_contabil, s.base_calculo_icms, s.valor_icms, s.valor_icms_isentas,
         s.valor_icms_outras, s.valor_icms_st
  FROM torva_fis.v_nota_saida_icms s
  WHERE s.codigo_empresa = :codigo_empresa
    AND s.data_emissao BETWEEN :data_inicial AND :data_final
    AND coalesce(s.situacao_nfe, '') NOT IN ('C', 'G')
    AND coalesce(s.isenta_valor_contabil, 0) <> 1
    AND s.cfop IS NOT NULL
    AND trunc(s.cfop) NOT IN (1602, 5602, 5927)
    AND coalesce(s.valor_contabil, 0) + coalesce(s.base_calculo_icms, 0) + coalesce(s.valor_icms, 0)
        + coalesce(s.valor_icms_isentas, 0) + coalesce(s.valor_icms_outras, 0) + coalesce(s.valor_icms_st, 0) <> 0
  UNION ALL
  SELECT trunc(n.cfop), n.valor_contabil, n.base_calculo_icms, n.valor_icms, n.valor_icms_isentas,
         n.valor_icms_outras, n.valor_icms_st
  FROM torva_fis.v_nota_entrada_icms n
  WHERE n.codigo_empresa = :codigo_empresa
    AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
    AND coalesce(n.situacao_nfe, '') NOT IN ('C', 'G')
    AND n.cfop IS NOT NULL
    AND trunc(n.cfop) NOT IN (1602, 5602, 5927)
    AND coalesce(n.valor_contabil, 0) + coalesce(n.base_calculo_icms, 0) + coalesce(n.valor_icms, 0)
        + coalesce(n.valor_icms_isentas, 0) + coalesce(n.valor_icms_outras, 0) <> 0
)
SELECT cfop::bigint::text AS cfop,
       rpad(cfop::bigint::text, 6, '0') AS codigo_natureza_operacao,
       sum(coalesce(valor_contabil, 0)) AS valor_contabil,
       sum(coalesce(base_calculo_icms, 0)) AS base_calculo,
       sum(coalesce(valor_icms, 0)) AS imposto,
       sum(coalesce(valor_icms_isentas, 0)) AS isenta,
       sum(coalesce(valor_icms_outras, 0)) AS outras,
       sum(coalesce(valor_icms_st, 0)) AS imp_ret_substituto_st,
       0::numeric AS imp_ret_substituido,
       0::numeric AS outros_impostos
FROM itens
GROUP BY cfop
ORDER BY cfop
