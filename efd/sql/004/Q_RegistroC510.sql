-- C510: the items of an exit utility bill of a category writing C510 in the book, numbered per
-- bill in item order. Item codes as 0200 writes them (003 and 002: 'P'); 002 truncates the
-- item's value where 004 and 003 round it.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
), itens AS (
  SELECT d.ordem, i.*, nf.id_entidade_dest,
         /*CODIGO-004(I)*/
         torva_fis.efd_item_saida('B', coalesce(mp.tipo_material, mi.tipo_material), i.codigo_produto,
                                  coalesce(mp.codigo_material, mi.codigo_material), p.codigo_produto, i.id_item_nota) AS cod_item,
         coalesce(cp.codigo, cm.codigo) AS cod_class
         /*CODIGO-004(F)*/
         /*CODIGO-003(R)
         torva_fis.efd_item_p(p.codigo_produto, i.codigo_produto, i.id_item_nota) AS cod_item, cm.codigo AS cod_class
         CODIGO-003(R)*/
  FROM docs d
  JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 1
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  JOIN torva_nfe.item_nota i ON i.id_nota_fiscal = nf.id_nota_fiscal
  LEFT JOIN torva_ven.produto p ON p.codigo_produto = i.codigo_produto
  /*CODIGO-004(I)*/
  LEFT JOIN torva_mat.material mp ON mp.codigo_material = p.codigo_material
  LEFT JOIN torva_fis.classificacao_item_nfe cp ON cp.id_classificacao_item_nfe = mp.id_classificacao_item_nfe
  LEFT JOIN torva_mat.material mi ON mi.codigo_material = i.codigo_material
  /*CODIGO-004(F)*/
  /*CODIGO-003(R) JOIN torva_mat.material mi ON mi.codigo_material = i.codigo_material CODIGO-003(R)*/
  LEFT JOIN torva_fis.classificacao_item_nfe cm ON cm.id_classificacao_item_nfe = mi.id_classificacao_item_nfe
  WHERE ca.efd_registroc510 = 1 AND ca.livro_fiscal = 1
)
SELECT 'C510' AS reg, row_number() OVER (PARTITION BY i.ordem ORDER BY i.id_item_nota)::text AS num_item,
       i.cod_item, i.cod_class, torva_fis.efd_valor(i.quantidade, 3) AS qtd, trim(i.unidade_medida) AS unid,
       /*VALOR-004(I)*/ torva_fis.efd_valor_arredondado(i.total_item) /*VALOR-004(F)*/
       /*VALOR-002(R) torva_fis.efd_valor(i.total_item) VALOR-002(R)*/ AS vl_item,
       torva_fis.efd_valor(i.valor_desconto) AS vl_desc, torva_fis.efd_cst(i.cst_icms) AS cst_icms, torva_fis.efd_cfop(i.cfop) AS cfop,
       torva_fis.efd_valor(i.base_calculo_icms) AS vl_bc_icms, torva_fis.efd_valor(i.aliquota_icms) AS aliq_icms,
       torva_fis.efd_valor(i.valor_icms) AS vl_icms, torva_fis.efd_valor(i.base_calculo_st) AS vl_bc_icms_st,
       torva_fis.efd_valor(i.aliquota_icms_st) AS aliq_st, torva_fis.efd_valor(i.valor_icms_st) AS vl_icms_st,
       '0' AS ind_rec, i.id_entidade_dest::text AS cod_part, torva_fis.efd_valor(i.valor_pis) AS vl_pis,
       torva_fis.efd_valor(i.valor_cofins) AS vl_cofins, NULL AS cod_cta, i.ordem AS ordem_pai
FROM itens i
ORDER BY i.ordem, i.id_item_nota
