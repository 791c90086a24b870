-- Operations per CFOP (88-11): the group's inputs by entry date, then its outputs by issue date.
SELECT lado, cfop, sum(valor_contabil) AS valor_contabil, sum(base_calculo_icms) AS base_calculo_icms,
       sum(valor_icms) AS valor_icms, sum(valor_icms_isentas) AS valor_icms_isentas,
       sum(valor_icms_outras) AS valor_icms_outras
  FROM (SELECT 1 AS lado, trunc(v.cfop)::bigint AS cfop, coalesce(v.valor_contabil, 0) AS valor_contabil,
               coalesce(v.base_calculo_icms, 0) AS base_calculo_icms, coalesce(v.valor_icms, 0) AS valor_icms,
               coalesce(v.valor_icms_isentas, 0) AS valor_icms_isentas,
               coalesce(v.valor_icms_outras, 0) AS valor_icms_outras
          FROM torva_fis.v_nota_entrada_icms v
         WHERE v.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
           AND v.data_saida_entrada BETWEEN :data_inicial AND :data_final
           AND coalesce(v.situacao, '') NOT IN ('C', 'G')
        UNION ALL
        SELECT 2, trunc(v.cfop)::bigint, coalesce(v.valor_contabil, 0), coalesce(v.base_calculo_icms, 0),
               coalesce(v.valor_icms, 0), coalesce(v.valor_icms_isentas, 0), coalesce(v.valor_icms_outras, 0)
          FROM torva_fis.v_nota_saida_icms v
         WHERE v.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
           AND v.data_emissao BETWEEN :data_inicial AND :data_final
           AND coalesce(v.situacao, '') NOT IN ('C', 'G')) d
 GROUP BY lado, cfop
 ORDER BY lado, cfop
