-- C114: the fiscal coupons an exit note of a category referring coupons names (its output
-- documents with their point of sale), under its C110 line.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
)
SELECT 'C114' AS reg, trim(mo.codigo) AS cod_mod, substr(pv.numero_serie, 1, 20) AS ecf_fab,
       substr(pv.codigo_pdv::text, 1, 3) AS ecf_cx, substr(ns.numero_cupom_fiscal, 1, 6) AS num_doc,
       torva_fis.efd_data(ns.data_emissao_cupom_fiscal) AS dt_doc, d.ordem AS ordem_pai
FROM docs d
JOIN torva_mat.nota_saida ns ON ns.id_nota_fiscal = d.id
JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
JOIN torva_fin.pdv pv ON pv.sequencial_pdv = ns.sequencial_pdv
LEFT JOIN torva_fis.modelo_documento_efd mo ON mo.id_modelo_documento_efd = pv.id_modelo_documento_efd
WHERE ca.efd_registroc114 = 1 AND ca.livro_fiscal = 1
ORDER BY d.ordem, ns.sequencial_nota_saida
