-- 5800: the credit items of the assessment (historic of type 'C'), its company in the group.
SELECT '5800' AS reg,
       torva_fis.pgvat_valor(i.valor) AS vl_cred,
       h.descricao_fundamentacao_legal AS fundamentacao
FROM torva_fis.apuracao_icms_item i
JOIN torva_fis.apuracao_icms a ON a.id_apuracao_icms = i.id_apuracao_icms
JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
WHERE i.id_apuracao_icms = :id_apuracao
  AND h.tipo = 'C'
  AND a.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
ORDER BY i.id_apuracao_icms_item
