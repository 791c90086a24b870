-- E113: the documents of each E111 item (origin present and not FUNDERSUL), one line per
-- document item. COD_PART is the issuer in the participant code of 0150 and COD_ITEM the item
-- code of 0200 (the material's principal product, else "M" and the material code); the
-- document model decides which of them and SUB are written.
SELECT 'E113' AS reg,
       CASE WHEN m.codigo IN ('63', '65') THEN NULL ELSE d.id_entidade_emitente::text END AS cod_part,
       m.codigo AS cod_mod,
       d.serie AS ser,
       CASE WHEN m.codigo IN ('55', '57', '63', '65', '67') THEN NULL ELSE d.subserie END AS sub,
       d.numero_documento AS num_doc,
       torva_fis.efd_data(d.emissao) AS dt_doc,
       CASE WHEN m.codigo = '63' THEN NULL
            ELSE coalesce(pp.codigo_produto, 'M' || di.codigo_material::text) END AS cod_item,
       di.valor_ajuste AS vl_aj_item,
       d.chave_acesso AS chv_doce,
       p.ordem AS ordem_pai
FROM unnest(CAST(:id_apuracao_icms_item AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms_item = p.id
JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
JOIN torva_fis.historico_icms_doc d ON d.id_apuracao_icms_item = i.id_apuracao_icms_item
JOIN torva_fis.historico_icms_doc_itens di ON di.id_historico_icms_doc = d.id_historico_icms_doc
LEFT JOIN torva_fis.modelo_documento_efd m ON m.id_modelo_documento_efd = d.modelo
CROSS JOIN LATERAL (SELECT torva_fis.efd_produto_principal(di.codigo_material) AS codigo_produto) pp
WHERE h.efd_gia = 1 AND i.origem IS NOT NULL AND i.origem <> 'U'
ORDER BY p.ordem, d.id_historico_icms_doc, di.id_doc_item
