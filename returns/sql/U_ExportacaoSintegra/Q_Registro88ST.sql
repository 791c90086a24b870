-- Type 88 ST (Mato Grosso do Sul): the cattle purchases flagged for it: input items whose invoice
-- (origin "F" or "E") was received and weighed for a cattle purchase order that has a producer
-- invoice of the same order and rural property. Nothing in GRF mode (the flag bound here is the
-- non-GRF one).
SELECT DISTINCT n.documento, n.serie, n.data_saida_entrada AS data, nfp.numero_nota_fiscal_produtor, n.uf,
       pr.inscricao_produtor, n.cpf_cnpj, n.codigo_produto, n.descricao, trunc(coalesce(n.quantidade, 0)) AS cabecas,
       n.quantidade, n.total_item, n.unidade_medida, n.valor_icms
  FROM torva_fis.v_nota_entrada_icms n
  JOIN torva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = n.sequencial_nota AND ne.origem IN ('F', 'E')
  JOIN torva_pec.recebimento_gado r ON r.sequencial_nota_entrada = ne.sequencial_nota_entrada
  JOIN torva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = r.id_ordem_compra_gado
  JOIN torva_pec.pesagem_gado p ON p.id_recebimento_gado = r.id_recebimento_gado
  JOIN torva_pec.nota_fiscal_produtor nfp ON nfp.id_ordem_compra_gado = o.id_ordem_compra_gado
       AND nfp.id_propriedade_rural = o.id_propriedade_rural
  LEFT JOIN torva_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
 WHERE n.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
   AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
   AND n.registro_88st = 1
   AND (coalesce(CAST(:uf AS text), '') = '' OR n.uf = CAST(:uf AS text))
   AND CAST(:entrada AS text) = 'S'
   AND CAST(:registro_88_grf AS integer) = 1
 ORDER BY 3, 4, 9, 6, 11, 1
