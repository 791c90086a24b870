-- E311 of layout 010: every adjustment item of the E310 line's DIFAL row, one line each.
SELECT 'E311' AS reg,
       i.codigo_ajuste AS cod_aj_apur,
       trim(h.descricao) AS descr_compl_aj,
       torva_fis.efd_valor(coalesce(i.valor, 0)) AS vl_aj_apur,
       p.ordem AS ordem_pai
FROM unnest(CAST(:id_apuracao_difal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN torva_fis.apuracao_difal d ON d.id_apuracao_difal = p.id AND d.id_apuracao_icms = :id_apuracao_icms
JOIN torva_fis.apuracao_difal_item i ON i.id_apuracao_difal = d.id_apuracao_difal
LEFT JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
ORDER BY p.ordem, i.id_apuracao_difal_item
