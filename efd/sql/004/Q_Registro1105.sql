-- 1105: per export invoice of 1100, the items of every booked output invoice of the orders in its
-- containers (category with register 1105), one line per item; neither cancelled nor denied
-- invoices, as 0200 lists the items of exports. Codes as 0200 writes them.
WITH pai AS (
  SELECT p.id_invoice, p.ordem FROM unnest(CAST(:id_invoice AS bigint[])) WITH ORDINALITY AS p(id_invoice, ordem)
),
notas AS (
  SELECT DISTINCT p.ordem, nf.id_nota_fiscal
  FROM pai p
  JOIN torva_ven.container c ON c.id_invoice = p.id_invoice
  JOIN torva_mat.nota_saida ns ON ns.sequencial_pedido = c.sequencial_pedido
  JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal
  WHERE nf.tipo_documento = 1
)
SELECT '1105' AS reg,
       coalesce(trim(md.codigo), '55') AS cod_mod,
       left(nf.serie, 3) AS serie,
       left(nf.numero_documento::text, 9) AS num_doc,
       nf.chave_acesso AS chv_nfe,
       torva_fis.efd_data(nf.data_emissao) AS dt_doc,
       /*CODIGO-004(I)*/
       torva_fis.efd_item_saida('B', coalesce(mp.tipo_material, mi.tipo_material), it.codigo_produto,
                                coalesce(mp.codigo_material, mi.codigo_material), pr.codigo_produto, it.id_item_nota)
       /*CODIGO-004(F)*/
       /*CODIGO-003(R) torva_fis.efd_item_p(pr.codigo_produto, it.codigo_produto, it.id_item_nota) CODIGO-003(R)*/
         AS cod_item,
       n.ordem AS ordem_pai
FROM notas n
JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = n.id_nota_fiscal
JOIN torva_nfe.item_nota it ON it.id_nota_fiscal = nf.id_nota_fiscal
JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
LEFT JOIN torva_fis.modelo_documento_efd md ON md.id_modelo_documento_efd = ca.id_modelo_documento_efd
LEFT JOIN torva_ven.produto pr ON pr.codigo_produto = it.codigo_produto
LEFT JOIN torva_mat.material mp ON mp.codigo_material = pr.codigo_material
LEFT JOIN torva_mat.material mi ON mi.codigo_material = it.codigo_material
WHERE ca.efd_registro1105 = 1 AND ca.livro_fiscal = 1 AND coalesce(nf.situacao, ' ') NOT IN ('C', 'G')
ORDER BY n.ordem, nf.id_nota_fiscal, it.id_item_nota
