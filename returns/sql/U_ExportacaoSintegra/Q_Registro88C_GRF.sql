-- Type 88 C (GRF): one row per GRF input item (a São Paulo company of the registration group,
-- category flagged for the GRF records, neither cancelled nor denied), numbered within its
-- document by item id; no ST values for a CFOP of inputs from inside the state.
SELECT n.documento, n.serie, n.data_saida_entrada AS data, n.cpf_cnpj, n.modelo, trunc(n.cfop) AS cfop,
       row_number() OVER (PARTITION BY n.id_nota_fiscal ORDER BY n.id_item_nota) AS numero_item,
       n.codigo_produto, n.quantidade,
       CASE WHEN trunc(n.cfop)::text LIKE '1%' THEN 0 ELSE coalesce(n.base_calculo_icms_st, 0) END AS base_st,
       CASE WHEN trunc(n.cfop)::text LIKE '1%' THEN 0 ELSE coalesce(n.valor_icms_st, 0) END AS valor_st
  FROM torva_fis.v_nota_entrada_icms n
 WHERE n.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
   AND n.uf_empresa = 'SP'
   AND n.registro_88_grf = 1
   AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
   AND coalesce(n.situacao_nfe, ' ') NOT IN ('C', 'G')
 ORDER BY n.id_nota_fiscal, n.id_item_nota
