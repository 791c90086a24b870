-- MS "01": outputs and inputs of the period by CFOP, state and ICMS rate; the transfers 1602,
-- 5602 and 5927 and the groups whose amounts add up to nothing are left out.
WITH itens AS (
  SELECT trunc(s.cfop) AS cfop, s.uf, s.aliquota_icms, s.valor_contabil, s.base_calculo_icms, s.valor_icms,
         s.valor_icms_isentas, s.valor_icms_outras, s.base_calculo_icms_st, s.valor_icms_st
  FROM torva_fis.v_nota_saida_icms s
  WHERE /*EMPRESA(I)*/ s.codigo_empresa = :codigo_empresa /*EMPRESA(F)*//*GRUPO(R) s.codigo_empresa IN (SELECT torva_fis.grupo_empresas(::codigo_empresa, 'R')) GRUPO(R)*/
    AND s.data_emissao BETWEEN :data_inicial AND :data_final
    AND coalesce(s.situacao_nfe, '') NOT IN ('C', 'G')
    AND coalesce(s.isenta_valor_contabil, 0) <> 1
    AND s.cfop IS NOT NULL
    AND trunc(s.cfop) NOT IN (1602, 5602, 5927)
  UNION ALL
  SELECT trunc(n.cfop), n.uf, n.aliquota_icms, n.valor_contabil, n.base_calculo_icms, n.valor_icms,
         n.valor_icms_isentas, n.valor_icms_outras, n.base_calculo_icms_st, n.valor_icms_st
  FROM torva_fis.v_nota_entrada_icms n
  WHERE /*EMPRESA(I)*/ n.codigo_empresa = :codigo_empresa /*EMPRESA(F)*//*GRUPO(R) n.codigo_empresa IN (SELECT torva_fis.grupo_empresas(::codigo_empresa, 'R')) GRUPO(R)*/
    AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
    AND coalesce(n.situacao_nfe, '') NOT IN ('C', 'G')
    AND n.cfop IS NOT NULL
    AND trunc(n.cfop) NOT IN (1602, 5602, 5927)
)
SELECT cfop::bigint::text AS cfop_codigo,
       coalesce(aliquota_icms, 0) AS cargatribliquida,
       coalesce(uf, '') AS uf_sigla,
       sum(coalesce(valor_contabil, 0)) AS valorcontabil,
       sum(coalesce(base_calculo_icms, 0)) AS basecalcintegral,
       sum(coalesce(valor_icms, 0)) AS imposto,
       sum(coalesce(valor_icms_isentas, 0)) AS isentanaotributada,
       sum(coalesce(valor_icms_outras, 0)) AS outras,
       sum(coalesce(base_calculo_icms_st, 0)) AS basecalcsubsttrib,
       sum(coalesce(valor_icms_st, 0)) AS impostoretidosubsttrib
FROM itens
GROUP BY cfop, coalesce(aliquota_icms, 0), coalesce(uf, '')
HAVING sum(coalesce(valor_contabil, 0) + coalesce(base_calculo_icms, 0) + coalesce(valor_icms, 0)
           + coalesce(valor_icms_isentas, 0) + coalesce(valor_icms_outras, 0) + coalesce(valor_icms_st, 0)) <> 0
ORDER BY cfop, 3, 2
