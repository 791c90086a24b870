-- C410: PIS and COFINS of the items of a reduction's documents (exits of a category writing
-- C400 in the book, of its printer's series and day): one line, empty amounts without items.
WITH pais AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_reducao_z AS bigint[])) WITH ORDINALITY AS p(id, ordem)
)
SELECT 'C410' AS reg, torva_fis.efd_valor(sum(i.valor_pis)) AS vl_pis, torva_fis.efd_valor(sum(i.valor_cofins)) AS vl_cofins,
       p.ordem AS ordem_pai
FROM pais p
JOIN torva_fis.reducao_z z ON z.id_reducao_z = p.id
JOIN torva_fin.pdv pv ON pv.sequencial_pdv = z.sequencial_pdv
LEFT JOIN (torva_mat.nota_saida ns
           JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal AND nf.tipo_documento = 1
           JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
                                             AND ca.efd_registroc400 = 1 AND ca.livro_fiscal = 1
           JOIN torva_nfe.item_nota i ON i.id_nota_fiscal = nf.id_nota_fiscal)
  ON ns.serie = pv.serie_nota AND nf.data_emissao = z.data
GROUP BY p.ordem
ORDER BY p.ordem
