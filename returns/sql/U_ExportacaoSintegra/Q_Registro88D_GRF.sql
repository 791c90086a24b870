-- Type 88 D (GRF): the GRF input documents, once each, with their sender and the receiving company.
SELECT DISTINCT n.documento, n.serie, n.data_saida_entrada AS data, n.cpf_cnpj, n.rg_inscricao, n.uf, n.modelo,
       n.cnpj_empresa, n.uf_empresa, n.inscricao_empresa
  FROM torva_fis.v_nota_entrada_icms n
 WHERE n.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
   AND n.uf_empresa = 'SP'
   AND n.registro_88_grf = 1
   AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
   AND coalesce(n.situacao_nfe, ' ') NOT IN ('C', 'G')
 ORDER BY 3, 1, 2, 4
