-- C510: the declared items of a service bill, numbered within their direction, with the NF-e
-- item classification of the product's material (else the item's material).
-- The bill's lines are the run's month's (pg_temp.efd_mes, read through the document's index):
-- its parent is a bill of the month.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
), itens AS (
  SELECT d.ordem, n.id_item_nota, n.codigo_produto, n.codigo_material, n.quantidade, n.unidade_medida, n.total_item, n.valor_desconto, n.cst_icms, n.cfop, n.base_calculo_icms, n.aliquota_icms, n.valor_icms, n.base_calculo_icms_st, n.aliquota_icms_st, n.valor_icms_st, n.id_entidade, n.valor_pis, n.valor_cofins,
         row_number() OVER (PARTITION BY d.ordem ORDER BY n.id_item_nota) AS num_item
  FROM docs d JOIN pg_temp.efd_mes n ON n.id_nota_fiscal = d.id AND n.tipo_documento = 1
  UNION ALL
  SELECT d.ordem, n.id_item_nota, n.codigo_produto, n.codigo_material, n.quantidade, n.unidade_medida, n.total_item, n.valor_desconto, n.cst_icms, n.cfop, n.base_calculo_icms, n.aliquota_icms, n.valor_icms, n.base_calculo_icms_st, n.aliquota_icms_st, n.valor_icms_st, n.id_entidade, n.valor_pis, n.valor_cofins,
         row_number() OVER (PARTITION BY d.ordem ORDER BY n.id_item_nota)
  FROM docs d JOIN pg_temp.efd_mes n ON n.id_nota_fiscal = d.id AND n.tipo_documento = 0
  WHERE n.gerarregistroitem = 1
), linhas AS (
  SELECT DISTINCT i.ordem, i.num_item,
         -- an item without product is the material's, as in 0200 (the field is required)
         coalesce(i.codigo_produto, 'M' || i.codigo_material::text) AS cod_item,
         coalesce(cp.codigo, ci.codigo) AS classificacao,
         replace(CAST(trunc(i.quantidade, 3) AS numeric(20, 3))::text, '.', ',') AS qtd, trim(i.unidade_medida) AS unid,
         torva_fis.efd_valor_arredondado(coalesce(i.total_item, 0)) AS vl_item,
         torva_fis.efd_valor(coalesce(i.valor_desconto, 0)) AS vl_desc,
         lpad(i.cst_icms::text, 3, '0') AS cst_icms, trunc(i.cfop)::text AS cfop,
         torva_fis.efd_valor(coalesce(i.base_calculo_icms, 0)) AS vl_bc_icms,
         torva_fis.efd_valor(coalesce(i.aliquota_icms, 0)) AS aliq_icms,
         torva_fis.efd_valor(coalesce(i.valor_icms, 0)) AS vl_icms,
         torva_fis.efd_valor(coalesce(i.base_calculo_icms_st, 0)) AS vl_bc_icms_st,
         torva_fis.efd_valor(coalesce(i.aliquota_icms_st, 0)) AS aliq_st,
         torva_fis.efd_valor(coalesce(i.valor_icms_st, 0)) AS vl_icms_st,
         i.id_entidade AS cod_part,
         torva_fis.efd_valor(coalesce(i.valor_pis, 0)) AS vl_pis,
         torva_fis.efd_valor(coalesce(i.valor_cofins, 0)) AS vl_cofins
  FROM itens i
  LEFT JOIN LATERAL (
    SELECT c.codigo FROM torva_ven.produto p
    JOIN torva_mat.material m ON m.codigo_material = p.codigo_material
    JOIN torva_fis.classificacao_item_nfe c ON c.id_classificacao_item_nfe = m.id_classificacao_item_nfe
    WHERE p.codigo_produto = i.codigo_produto
    ORDER BY p.sequencial_produto LIMIT 1
  ) cp ON true
  LEFT JOIN torva_mat.material mi ON mi.codigo_material = i.codigo_material
  LEFT JOIN torva_fis.classificacao_item_nfe ci ON ci.id_classificacao_item_nfe = mi.id_classificacao_item_nfe
)
SELECT 'C510' AS reg, l.num_item AS num_item, l.cod_item AS cod_item, l.classificacao AS cod_class, l.qtd AS qtd,
       l.unid AS unid, l.vl_item AS vl_item, l.vl_desc AS vl_desc, l.cst_icms AS cst_icms, l.cfop AS cfop,
       l.vl_bc_icms AS vl_bc_icms, l.aliq_icms AS aliq_icms, l.vl_icms AS vl_icms, l.vl_bc_icms_st AS vl_bc_icms_st,
       l.aliq_st AS aliq_st, l.vl_icms_st AS vl_icms_st, '0' AS ind_rec, l.cod_part AS cod_part, l.vl_pis AS vl_pis,
       l.vl_cofins AS vl_cofins, ' ' AS cod_cta, l.ordem AS ordem_pai
FROM linhas l
ORDER BY l.ordem, l.num_item, l.cod_item
