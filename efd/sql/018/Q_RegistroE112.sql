-- E112: the additional information of each E111 item (origin present and not FUNDERSUL).
SELECT 'E112' AS reg,
       x.documento_arrecadacao AS num_da,
       x.numero_processo AS num_proc,
       x.origem_processo AS ind_proc,
       x.descricao AS proc,
       x.descricao_complementar AS txt_compl,
       p.ordem AS ordem_pai
FROM unnest(CAST(:id_apuracao_icms_item AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms_item = p.id
JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
JOIN torva_fis.historico_icms_inf_adicionais x ON x.id_apuracao_icms_item = i.id_apuracao_icms_item
WHERE h.efd_gia = 1 AND i.origem IS NOT NULL AND i.origem <> 'U'
ORDER BY p.ordem, x.id_hist_icms_adicionais
