-- E220: every adjustment item of the ICMS-ST assessment, by historic code.
SELECT 'E220' AS reg,
       i.codigo_ajuste AS cod_aj_apur,
       trim(h.descricao) AS descr_compl_aj,
       i.valor AS vl_aj_apur,
       p.ordem AS ordem_pai
FROM unnest(CAST(:id_apuracao_icms_st AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN torva_fis.apuracao_icms_st_item i ON i.id_apuracao_icms_st = p.id
LEFT JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
ORDER BY p.ordem, i.id_historico_icms, i.id_apuracao_icms_st_item
