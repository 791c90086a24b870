-- The group's output items issued in the month (returns of purchases 1602/5602 left out).
SELECT v.codigo_empresa, v.id_nota_fiscal, v.documento, v.serie, trunc(v.cfop)::integer AS cfop, v.uf, v.tipo_entidade, v.rg_inscricao,
       coalesce(v.valor_contabil, 0) AS valor_contabil,
       coalesce(v.base_calculo_icms, 0) AS base_calculo,
       coalesce(v.valor_icms, 0) AS imposto,
       coalesce(v.valor_icms_isentas, 0) AS isentas,
       coalesce(v.valor_icms_outras, 0) AS outras,
       coalesce(v.valor_icms_st, 0) AS valor_icms_st
  FROM torva_fis.v_nota_saida_icms v
 WHERE v.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
   AND v.data_emissao BETWEEN :data_inicial AND :data_final
   AND to_char(v.data_emissao, 'YYYYMM') > '200212'
   AND (v.cfop IS NULL OR trunc(v.cfop) NOT IN (1602, 5602))
   AND coalesce(v.situacao_nfe, '') NOT IN ('C', 'G')
   AND coalesce(v.isenta_valor_contabil, 0) <> 1
