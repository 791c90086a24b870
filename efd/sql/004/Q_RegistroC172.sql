-- C172: the service-tax line of an item of a model-01 exit of a category writing C172 (no
-- ISSQN is kept: zeros); the first line only is written.
SELECT 'C172' AS reg, '0' AS vl_bc_issqn, '0' AS aliq_issqn, '0' AS vl_issqn, p.ordem AS ordem_pai
FROM unnest(CAST(:id_item_nota AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN torva_nfe.item_nota i ON i.id_item_nota = p.id
JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = i.id_nota_fiscal AND nf.tipo_documento = 1
JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
LEFT JOIN torva_fis.modelo_documento_efd mo ON mo.id_modelo_documento_efd = ca.id_modelo_documento_efd
WHERE ca.efd_registroc172 = 1 AND ca.livro_fiscal = 1 AND trim(mo.codigo) = '01'
ORDER BY p.ordem
