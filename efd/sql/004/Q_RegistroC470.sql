-- C470: the items of a reduction's document, of a category writing C400 in the book, with a
-- quantity above zero at three decimals. Item codes as 0200 writes them.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
)
SELECT 'C470' AS reg,
       /*CODIGO-004(I)*/ torva_fis.efd_item_saida('B', coalesce(mp.tipo_material, mi.tipo_material), i.codigo_produto,
                                coalesce(mp.codigo_material, mi.codigo_material), pr.codigo_produto, i.id_item_nota) /*CODIGO-004(F)*/
       /*CODIGO-003(R) torva_fis.efd_item_p(pr.codigo_produto, i.codigo_produto, i.id_item_nota) CODIGO-003(R)*/ AS cod_item,
       torva_fis.efd_valor(i.quantidade, 3) AS qtd, '000' AS qtd_canc, trim(i.unidade_medida) AS unid,
       torva_fis.efd_valor_arredondado(i.total_item) AS vl_item, torva_fis.efd_cst(i.cst_icms) AS cst_icms,
       torva_fis.efd_cfop(i.cfop) AS cfop, torva_fis.efd_valor(i.aliquota_icms) AS aliq_icms,
       torva_fis.efd_valor(i.valor_pis) AS vl_pis, torva_fis.efd_valor(i.valor_cofins) AS vl_cofins, d.ordem AS ordem_pai
FROM docs d
JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 1
JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
JOIN torva_nfe.item_nota i ON i.id_nota_fiscal = nf.id_nota_fiscal
LEFT JOIN torva_ven.produto pr ON pr.codigo_produto = i.codigo_produto
LEFT JOIN torva_mat.material mp ON mp.codigo_material = pr.codigo_material
LEFT JOIN torva_mat.material mi ON mi.codigo_material = i.codigo_material
WHERE ca.efd_registroc400 = 1 AND ca.livro_fiscal = 1 AND trunc(coalesce(i.quantidade, 0), 3) > 0
ORDER BY d.ordem, i.id_item_nota
