-- E530: the IPI adjustment items of the assessment and of its partial assessments, debits
-- (IND_AJ 0) and credits (IND_AJ 1), no reversals.
SELECT 'E530' AS reg,
       CASE WHEN h.tipo = 'D' THEN '0' ELSE '1' END AS ind_aj,
       torva_fis.efd_valor(t.valor) AS vl_aj,
       t.codigo_ajuste AS cod_aj,
       '9' AS ind_doc,
       NULL::text AS num_doc,
       substr(trim(torva.tira_acento(translate(t.observacao, E'\r\n\t', ''))), 1, 250) AS descr_aj
FROM torva_fis.apuracao_ipi_item t
JOIN torva_fis.historico_ipi h ON h.id_historico_ipi = t.id_historico_ipi
WHERE (t.id_apuracao_ipi = :id_apuracao_icms
       OR t.id_apuracao_ipi IN (SELECT r.id_apuracao_icms_parcial
                                FROM torva_fis.relacionamento_apuracao_icms r
                                WHERE r.id_apuracao_icms_principal = :id_apuracao_icms))
  AND h.tipo IN ('C', 'D') AND coalesce(h.estorno, 0) = 0
ORDER BY CASE WHEN h.tipo = 'D' THEN 0 ELSE 1 END, t.id_apuracao_ipi, t.id_apuracao_ipi_item
