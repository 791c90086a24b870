-- Type 77: the items of the communication and telecommunication bills flagged for it: output
-- items numbered within their document in product-code order, a complement bill's items once as
-- item 997, and input items likewise numbered. Nothing in GRF mode (the flag bound here is the
-- non-GRF one).
WITH itens AS (
  SELECT 'S' AS lado, s.id_nota_fiscal, s.id_item_nota, s.data_emissao AS data, s.uf, s.cpf_cnpj,
         s.tipo_registro_77, torva.so_numero(s.serie) AS serie, s.documento, trunc(s.cfop) AS cfop,
         coalesce(s.nota_complemento, 0) AS complemento, s.codigo_produto, s.quantidade, s.total_item,
         s.valor_desconto, s.base_calculo_icms, s.aliquota_icms
    FROM torva_fis.v_nota_saida_icms s
   WHERE s.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND s.data_emissao BETWEEN :data_inicial AND :data_final
     AND s.registro_77 = 1
     AND (coalesce(CAST(:uf AS text), '') = '' OR s.uf = CAST(:uf AS text))
     AND CAST(:saida AS text) = 'S'
     AND CAST(:registro_88_grf AS integer) = 1
  UNION ALL
  SELECT 'E', n.id_nota_fiscal, n.id_item_nota, n.data_saida_entrada, n.uf, n.cpf_cnpj, n.tipo_registro_77,
         torva.so_numero(n.serie), n.documento, trunc(n.cfop), 0, n.codigo_produto, n.quantidade, n.total_item,
         n.valor_desconto, n.base_calculo_icms, n.aliquota_icms
    FROM torva_fis.v_nota_entrada_icms n
   WHERE n.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
     AND n.registro_77 = 1
     AND (coalesce(CAST(:uf AS text), '') = '' OR n.uf = CAST(:uf AS text))
     AND CAST(:entrada AS text) = 'S'
     AND CAST(:registro_88_grf AS integer) = 1
)
SELECT data, uf, cpf_cnpj, tipo_registro_77, serie, documento, cfop,
       CASE WHEN complemento = 1 THEN 997
            ELSE row_number() OVER (PARTITION BY lado, id_nota_fiscal, complemento
                                    ORDER BY codigo_produto NULLS LAST, id_item_nota) END AS numero_item,
       CASE WHEN complemento = 1 THEN NULL ELSE codigo_produto END AS codigo_produto,
       coalesce(quantidade, 0) AS quantidade, coalesce(total_item, 0) AS valor_servico,
       CASE WHEN complemento = 1 THEN 0 ELSE coalesce(valor_desconto, 0) END AS desconto,
       coalesce(base_calculo_icms, 0) AS base_calculo_icms, coalesce(aliquota_icms, 0) AS aliquota
  FROM itens
 ORDER BY lado DESC, id_nota_fiscal, numero_item, id_item_nota
