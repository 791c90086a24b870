-- E210: the ICMS-ST assessment of each E200 state as the closed assessment holds it: the
-- returns, the retention of the outputs, the other credits and debits (the state's items of credit
-- and debit historics that are no reversal, plus the reversals of debits and of credits), the
-- balances and the extra-assessment debits (special debits, not among the other debits).
SELECT 'E210' AS reg,
       '1' AS ind_mov_st,
       torva_fis.efd_valor(coalesce(s.saldo_credor_periodo_anterior, 0)) AS vl_sld_cred_ant_st,
       torva_fis.efd_valor(coalesce(s.valor_devolucao_icms_st, 0)) AS vl_devol_st,
       '0,00' AS vl_ressarc_st,
       torva_fis.efd_valor(coalesce(it.creditos, 0) + coalesce(s.estorno_debito, 0)) AS vl_out_cred_st,
       '0,00' AS vl_aj_creditos_st,
       torva_fis.efd_valor(coalesce(s.valor_saida, 0)) AS vl_retencao_st,
       torva_fis.efd_valor(coalesce(it.debitos, 0) + coalesce(s.estorno_credito, 0)) AS vl_out_deb_st,
       '0,00' AS vl_aj_debitos_st,
       torva_fis.efd_valor(coalesce(s.saldo_devedor, 0)) AS vl_sld_dev_ant_st,
       torva_fis.efd_valor(coalesce(s.deducao, 0)) AS vl_deducoes_st,
       torva_fis.efd_valor(coalesce(s.imposto_recolher, 0)) AS vl_icms_recol_st,
       torva_fis.efd_valor(coalesce(s.saldo_credor_transportar, 0)) AS vl_sld_cred_st_transportar,
       torva_fis.efd_valor(coalesce(s.valor_icms_extra_apuracao_st, 0)) AS deb_esp_st,
       s.id_apuracao_icms_st,
       p.ordem AS ordem_pai
FROM unnest(CAST(:id_apuracao_icms_st AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN torva_fis.apuracao_icms_st s ON s.id_apuracao_icms_st = p.id
LEFT JOIN LATERAL (SELECT sum(CASE WHEN h.tipo = 'C' THEN trunc(i.valor, 2) END) AS creditos,
                          sum(CASE WHEN h.tipo = 'D' AND coalesce(h.extra_apuracao, 0) = 0 THEN trunc(i.valor, 2) END) AS debitos
                   FROM torva_fis.apuracao_icms_st_item i
                   JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
                   WHERE i.id_apuracao_icms_st = s.id_apuracao_icms_st AND coalesce(h.estorno, 0) = 0) it ON true
ORDER BY p.ordem
