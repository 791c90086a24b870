-- The period's documents of the registration group that annex II (88-23) reads: inputs by entry
-- date, outputs by issue date, cancelled and denied ones left out.
SELECT 1 AS natureza, v.cfop, v.operacao_st_dief, v.tipo_natureza, v.tipo_entidade, v.cpf_cnpj, v.uf,
       v.codigo_gia, coalesce(v.valor_contabil, 0) AS valor_contabil,
       coalesce(v.valor_icms_st_total, 0) AS valor_icms_st_total
  FROM torva_fis.v_nota_entrada_icms v
 WHERE v.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
   AND v.data_saida_entrada BETWEEN :data_inicial AND :data_final
   AND coalesce(v.situacao, '') NOT IN ('C', 'G')
UNION ALL
SELECT 2, v.cfop, v.operacao_st_dief, v.tipo_natureza, v.tipo_entidade, v.cpf_cnpj, v.uf, v.codigo_gia,
       coalesce(v.valor_contabil, 0), coalesce(v.valor_icms_st_total, 0)
  FROM torva_fis.v_nota_saida_icms v
 WHERE v.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
   AND v.data_emissao BETWEEN :data_inicial AND :data_final
   AND coalesce(v.situacao, '') NOT IN ('C', 'G')
