-- One state's DIFAL totals as the summary shows them.
UPDATE TORVA_FIS.APURACAO_DIFAL
SET total_debito = :p_total_debito,
    outro_debito = :p_outro_debito,
    total_credito = :p_total_credito,
    outro_credito = :p_outro_credito,
    estorno_credito = :p_estorno_credito,
    estorno_debito = :p_estorno_debito,
    saldo_devedor = :p_saldo_devedor,
    imposto_recolher = :p_imposto_recolher,
    saldo_credor_transportar = :p_saldo_credor_transportar,
    deducao = :p_valor_deducao,
    valor_devolucao_difal = :p_devolucao_difal
WHERE id_apuracao_difal = :p_id_apuracao_difal
