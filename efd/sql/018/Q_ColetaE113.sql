-- The participants and items of the E113 documents, collected before block 0 so that 0150 and
-- 0200 carry them: the issuer's id (key 13), the principal product's code (key 10) or, for a
-- material without one, its code (key 6); what the document model leaves out of E113 is null.
SELECT CASE WHEN coalesce(m.codigo, '') NOT IN ('63', '65') THEN d.id_entidade_emitente END AS id_entidade,
       CASE WHEN coalesce(m.codigo, '') <> '63' THEN pp.codigo_produto END AS codigo_produto,
       CASE WHEN coalesce(m.codigo, '') <> '63' AND pp.codigo_produto IS NULL THEN di.codigo_material END AS codigo_material
FROM torva_fis.apuracao_icms_item i
JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
JOIN torva_fis.historico_icms_doc d ON d.id_apuracao_icms_item = i.id_apuracao_icms_item
JOIN torva_fis.historico_icms_doc_itens di ON di.id_historico_icms_doc = d.id_historico_icms_doc
LEFT JOIN torva_fis.modelo_documento_efd m ON m.id_modelo_documento_efd = d.modelo
CROSS JOIN LATERAL (SELECT torva_fis.efd_produto_principal(di.codigo_material) AS codigo_produto) pp
WHERE i.id_apuracao_icms = :id_apuracao_icms
  AND h.efd_gia = 1 AND i.origem IS NOT NULL AND i.origem <> 'U'
