-- E311: the DIFAL and FCP adjustment items of each E310 state, per code and description.
SELECT 'E311' AS reg,
       i.codigo_ajuste AS cod_aj_apur,
       trim(h.descricao) AS descr_compl_aj,
       torva_fis.efd_valor(coalesce(sum(i.valor), 0)) AS vl_aj_apur,
       p.ordem AS ordem_pai
FROM unnest(CAST(:uf AS text[])) WITH ORDINALITY AS p(uf, ordem)
JOIN torva_fis.apuracao_difal d ON d.id_apuracao_icms = :id_apuracao_icms AND d.uf = p.uf
JOIN torva_fis.apuracao_difal_item i ON i.id_apuracao_difal = d.id_apuracao_difal
LEFT JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
GROUP BY p.ordem, i.codigo_ajuste, trim(h.descricao)
ORDER BY p.ordem, i.codigo_ajuste, trim(h.descricao)
