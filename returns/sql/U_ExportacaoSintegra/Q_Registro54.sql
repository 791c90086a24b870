-- Type 54: the item lines of the registration group's documents flagged for it (neither cancelled
-- nor denied): output items ("I") and complements ("C", item 997), input items ("I", "E", "L",
-- "A"), and per document and CFOP the accessory expenses (999, both sides) and the input freight
-- (991). Items are numbered within their document by item id; in GRF mode only flagged inputs.
-- An item is named by its product's code, a material without product by "M" and the material's
-- code (as in the EFD's 0200 and type 75).
WITH itens AS (
  SELECT 'SAÍDA' AS origem, s.id_nota_fiscal, s.id_item_nota, s.uf, s.cpf_cnpj, s.especie, s.modelo, s.serie, s.documento,
         trunc(s.cfop) AS cfop, s.cst_icms, coalesce(s.codigo_produto, 'M' || s.codigo_material::text) AS codigo_produto,
         s.quantidade, s.total_item, s.valor_desconto,
         s.despesas_acessorias, s.valor_frete, s.base_calculo_icms, s.base_calculo_icms_st, s.vlr_ipi_item,
         s.aliquota_icms, s.tipo_registro_54
    FROM torva_fis.v_nota_saida_icms s
   WHERE s.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND s.data_emissao BETWEEN :data_inicial AND :data_final
     AND s.registro_54 = 1
     AND coalesce(s.situacao_nfe, ' ') NOT IN ('C', 'G')
     AND (coalesce(CAST(:uf AS text), '') = '' OR s.uf = CAST(:uf AS text))
     AND CAST(:saida AS text) = 'S'
  UNION ALL
  SELECT 'ENTRADA', n.id_nota_fiscal, n.id_item_nota, n.uf, n.cpf_cnpj, n.especie, n.modelo, n.serie, n.documento,
         trunc(n.cfop), n.cst_icms, coalesce(n.codigo_produto, 'M' || n.codigo_material::text), n.quantidade, n.total_item, n.valor_desconto,
         n.despesas_acessorias, n.valor_frete, n.base_calculo_icms, n.base_calculo_icms_st, n.vlr_ipi_item,
         n.aliquota_icms, n.tipo_registro_54
    FROM torva_fis.v_nota_entrada_icms n
   WHERE n.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
     AND n.registro_54 = 1
     AND coalesce(n.situacao_nfe, ' ') NOT IN ('C', 'G')
     AND (coalesce(CAST(:uf AS text), '') = '' OR n.uf = CAST(:uf AS text))
     AND CAST(:entrada AS text) = 'S'
     AND (CAST(:registro_88_grf AS integer) = 0 OR n.registro_88_grf = 1)
), linhas AS (
  SELECT origem, id_nota_fiscal, id_item_nota, uf, cpf_cnpj, especie, modelo, serie, documento, cfop, cst_icms,
         row_number() OVER (PARTITION BY origem, id_nota_fiscal ORDER BY id_item_nota) AS numero_item,
         codigo_produto, quantidade, total_item AS valor_produto, coalesce(valor_desconto, 0) AS desconto,
         base_calculo_icms, base_calculo_icms_st, vlr_ipi_item, aliquota_icms
    FROM itens
   WHERE (origem = 'SAÍDA' AND tipo_registro_54 = 'I')
      OR (origem = 'ENTRADA' AND tipo_registro_54 IN ('I', 'E', 'L', 'A'))
  UNION ALL
  SELECT origem, id_nota_fiscal, id_item_nota, uf, cpf_cnpj, especie, modelo, serie, documento, cfop, cst_icms,
         997, NULL, quantidade, total_item, 0, base_calculo_icms, 0, 0, aliquota_icms
    FROM itens
   WHERE origem = 'SAÍDA' AND tipo_registro_54 = 'C'
  UNION ALL
  SELECT origem, id_nota_fiscal, min(id_item_nota), uf, cpf_cnpj, especie, modelo, serie, documento, cfop, NULL,
         999, NULL, 0, 0, sum(despesas_acessorias), 0, 0, 0, 0
    FROM itens
   WHERE tipo_registro_54 = 'I' AND despesas_acessorias > 0
   GROUP BY origem, id_nota_fiscal, uf, cpf_cnpj, especie, modelo, serie, documento, cfop
  UNION ALL
  SELECT origem, id_nota_fiscal, min(id_item_nota), uf, cpf_cnpj, especie, modelo, serie, documento, cfop, NULL,
         991, NULL, 0, 0, sum(valor_frete), 0, 0, 0, 0
    FROM itens
   WHERE origem = 'ENTRADA' AND tipo_registro_54 IN ('I', 'E', 'A') AND valor_frete > 0
   GROUP BY origem, id_nota_fiscal, uf, cpf_cnpj, especie, modelo, serie, documento, cfop
)
SELECT origem, id_nota_fiscal, id_item_nota, uf, cpf_cnpj, especie, modelo, serie, documento, cfop, cst_icms, numero_item,
       codigo_produto, quantidade, valor_produto, desconto, base_calculo_icms, base_calculo_icms_st, vlr_ipi_item,
       aliquota_icms
  FROM linhas
 ORDER BY serie, documento, numero_item, cfop, codigo_produto, id_nota_fiscal, id_item_nota
