-- C370: the consumer-sale items of a C350 invoice, of a category writing C370 in the book,
-- numbered in item order. Item codes as C321's; 002 truncates the item's value.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
), itens AS (
  SELECT d.ordem, i.*,
         /*CODIGO-004(I)*/
         torva_fis.efd_item_saida('A', coalesce(mp.tipo_material, mi.tipo_material), i.codigo_produto,
                                  coalesce(mp.codigo_material, mi.codigo_material), pr.codigo_produto, i.id_item_nota)
         /*CODIGO-004(F)*/
         /*CODIGO-003(R) torva_fis.efd_item_p(pr.codigo_produto, i.codigo_produto, i.id_item_nota) CODIGO-003(R)*/ AS cod_item
  FROM docs d
  JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 1
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  JOIN torva_nfe.item_nota i ON i.id_nota_fiscal = nf.id_nota_fiscal
  LEFT JOIN torva_ven.produto pr ON pr.codigo_produto = i.codigo_produto
  LEFT JOIN torva_mat.material mp ON mp.codigo_material = pr.codigo_material
  LEFT JOIN torva_mat.material mi ON mi.codigo_material = i.codigo_material
  WHERE coalesce(nf.situacao, ' ') <> 'C' AND ca.efd_registroc370 = 1 AND ca.livro_fiscal = 1
    AND torva_fis.efd_cfop(i.cfop) LIKE '5%' AND i.total_item > 0
)
SELECT 'C370' AS reg, row_number() OVER (PARTITION BY i.ordem ORDER BY i.id_item_nota)::text AS num_item, i.cod_item,
       torva_fis.efd_valor(i.quantidade, 3) AS qtd, trim(i.unidade_medida) AS unid,
       /*VALOR-004(I)*/ torva_fis.efd_valor_arredondado(i.total_item) /*VALOR-004(F)*/
       /*VALOR-002(R) torva_fis.efd_valor(i.total_item) VALOR-002(R)*/ AS vl_item,
       torva_fis.efd_valor(i.valor_desconto) AS vl_desc, i.ordem AS ordem_pai
FROM itens i
ORDER BY i.ordem, i.id_item_nota
