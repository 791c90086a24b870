/*PRG 8524*/
-- The assessment's debits and credits; the other debits and credits are its adjustments that are
-- no reversal. Other debits are those the assessment's total debit counts: the extra-assessment
-- debits (DIFAL, FUNDERSUL) and the FEEF rows stand apart, so records 14 and 15 agree.
SELECT coalesce(torva.so_numero(e.inscricao_estadual), '') AS inscricao,
       coalesce(a.valor_saida, 0) AS tributado_saida,
       (SELECT coalesce(sum(i.valor), 0) FROM torva_fis.apuracao_icms_item i
          JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
         WHERE i.id_apuracao_icms = a.id_apuracao_icms AND h.tipo = 'D' AND h.estorno = 0
           AND coalesce(i.origem, 'M') <> 'F' AND coalesce(h.extra_apuracao, 0) = 0) AS outras_saida,
       coalesce(a.estorno_credito, 0) AS estorno_credito,
       coalesce(a.valor_entrada, 0) AS tributado_entrada,
       (SELECT coalesce(sum(i.valor), 0) FROM torva_fis.apuracao_icms_item i
          JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
         WHERE i.id_apuracao_icms = a.id_apuracao_icms AND h.tipo = 'C' AND h.estorno = 0) AS outras_entrada,
       coalesce(a.estorno_debito, 0) AS estorno_debito,
       coalesce(a.saldo_credor_periodo_anterior, 0) AS saldo_credor_anterior
  FROM torva_fis.apuracao_icms a
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
 WHERE a.id_apuracao_icms = :id_apuracao_icms
