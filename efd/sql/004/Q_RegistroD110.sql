-- D110: the items of a model-07 transport document, numbered per document: an exit's service
-- items, an entry's items (one line each), or one line "SERVICO TRANSPORTE" of the document's
-- total when it has none; not cancelled, of a category writing D110 in the book. Item codes as
-- 0200 writes them (003 and 002: 'P' and 'M').
WITH docs AS (
  SELECT p.saida, p.entrada, p.ordem
  FROM unnest(CAST(:sequencial_nota_saida AS bigint[]), CAST(:sequencial_nota_entrada AS bigint[]), CAST(:cod_mod AS text[]))
       WITH ORDINALITY AS p(saida, entrada, cod_mod, ordem)
  WHERE p.cod_mod = '07'
), itens AS (
  SELECT d.ordem, s.id_item_nota AS chave,
         /*CODIGO-004(I)*/
         torva_fis.efd_item_saida('B', coalesce(mp.tipo_material, mi.tipo_material), i.codigo_produto,
                                  coalesce(mp.codigo_material, mi.codigo_material), p.codigo_produto, i.id_item_nota)
         /*CODIGO-004(F)*/
         /*CODIGO-003(R) torva_fis.efd_item_p(p.codigo_produto, i.codigo_produto, i.id_item_nota) CODIGO-003(R)*/ AS cod_item,
         s.valor_total AS vl_serv
  FROM docs d
  JOIN torva_mat.nota_saida ns ON ns.sequencial_nota_saida = d.saida
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
  JOIN torva_mat.item_nota_servico s ON s.sequencial_nota_saida = ns.sequencial_nota_saida
  JOIN torva_nfe.item_nota i ON i.id_nota_fiscal = ns.id_nota_fiscal AND i.id_item_nota = s.id_item_nota
  LEFT JOIN torva_ven.produto p ON p.codigo_produto = i.codigo_produto
  LEFT JOIN torva_mat.material mp ON mp.codigo_material = p.codigo_material
  LEFT JOIN torva_mat.material mi ON mi.codigo_material = i.codigo_material
  WHERE coalesce(ns.situacao, ' ') <> 'C' AND ca.efd_registrod110 = 1 AND ca.livro_fiscal = 1
  UNION ALL
  SELECT d.ordem, ie.sequencial_item_entrada,
         /*CODIGO-004(I)*/
         CASE WHEN (m.tipo_material IN ('M', 'S') AND i.codigo_produto LIKE 'M%') OR m.tipo_material = 'P' THEN i.codigo_produto
              ELSE 'M' || m.codigo_material::text END
         /*CODIGO-004(F)*/
         /*CODIGO-003(R) torva_fis.efd_item_m(m.codigo_material, i.codigo_produto) CODIGO-003(R)*/,
         i.total_item
  FROM docs d
  JOIN torva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = d.entrada
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
  JOIN torva_mat.item_entrada ie ON ie.sequencial_nota_entrada = ne.sequencial_nota_entrada
  JOIN torva_mat.material m ON m.codigo_material = ie.codigo_material
  JOIN torva_nfe.item_nota i ON i.id_item_nota = ie.id_item_nota
  WHERE coalesce(ne.situacao, ' ') <> 'C' AND ca.efd_registrod110 = 1 AND ca.livro_fiscal = 1
  UNION ALL
  SELECT d.ordem, 0, 'SERVICO TRANSPORTE', ns.valor_total
  FROM docs d
  JOIN torva_mat.nota_saida ns ON ns.sequencial_nota_saida = d.saida
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
  WHERE coalesce(ns.situacao, ' ') <> 'C' AND ca.efd_registrod110 = 1 AND ca.livro_fiscal = 1
    AND NOT EXISTS (SELECT 1 FROM torva_mat.item_nota_servico s WHERE s.sequencial_nota_saida = ns.sequencial_nota_saida)
  UNION ALL
  SELECT d.ordem, 0, 'SERVICO TRANSPORTE', ne.valor_total
  FROM docs d
  JOIN torva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = d.entrada
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
  WHERE coalesce(ne.situacao, ' ') <> 'C' AND ca.efd_registrod110 = 1 AND ca.livro_fiscal = 1
    AND NOT EXISTS (SELECT 1 FROM torva_mat.item_entrada ie WHERE ie.sequencial_nota_entrada = ne.sequencial_nota_entrada)
)
SELECT 'D110' AS reg, row_number() OVER (PARTITION BY i.ordem ORDER BY i.chave)::text AS num_item, i.cod_item,
       torva_fis.efd_valor(coalesce(i.vl_serv, 0)) AS vl_serv, '0' AS vl_outr, i.ordem AS ordem_pai
FROM itens i
ORDER BY i.ordem, i.chave
