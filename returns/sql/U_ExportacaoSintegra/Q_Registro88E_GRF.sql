-- Type 88 E (GRF): the products of the GRF input items with their code in the state's GRF table,
-- once per receiving company and product.
SELECT DISTINCT n.cnpj_empresa, n.inscricao_empresa, n.codigo_produto, g.codigo_produto_grf
  FROM torva_fis.v_nota_entrada_icms n
  LEFT JOIN torva_fis.produto_sefaz_grf g ON g.codigo_material = n.codigo_material
 WHERE n.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
   AND n.uf_empresa = 'SP'
   AND n.registro_88_grf = 1
   AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
   AND coalesce(n.situacao_nfe, ' ') NOT IN ('C', 'G')
 ORDER BY 1, 2, 3, 4
