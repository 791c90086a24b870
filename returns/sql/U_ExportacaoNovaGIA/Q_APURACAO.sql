-- MT "APURACAO": the company's assessments of exactly the period, summed by month. Other debits
-- are those the total debit counts: extra-assessment debits (DIFAL, FUNDERSUL) and FEEF rows
-- stand apart.
SELECT to_char(a.data_inicial, 'MM') AS mesreferencia,
       sum(coalesce(a.valor_saida, 0)) AS debito_saidas,
       sum(coalesce(a.valor_entrada, 0)) AS credito_entradas,
       coalesce(sum((SELECT sum(i.valor) FROM torva_fis.apuracao_icms_item i
                     JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
                     WHERE i.id_apuracao_icms = a.id_apuracao_icms AND h.tipo = 'D' AND coalesce(h.estorno, 0) = 0
                       AND coalesce(i.origem, 'M') <> 'F' AND coalesce(h.extra_apuracao, 0) = 0 /*HISTORICO_EFD(R) AND h.efd_gia = 1 HISTORICO_EFD(R)*/)), 0) AS outros_debitos,
       coalesce(sum((SELECT sum(i.valor) FROM torva_fis.apuracao_icms_item i
                     JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
                     WHERE i.id_apuracao_icms = a.id_apuracao_icms AND h.tipo = 'C' AND coalesce(h.estorno, 0) = 0 /*HISTORICO_EFD(R) AND h.efd_gia = 1 HISTORICO_EFD(R)*/)), 0) AS outros_creditos,
       sum(coalesce(a.estorno_credito, 0)) AS estorno_creditos,
       sum(coalesce(a.estorno_debito, 0)) AS estorno_debitos,
       sum(coalesce(a.saldo_credor_periodo_anterior, 0)) AS saldo_credor_anterior,
       sum(coalesce(a.saldo_credor_transportar, 0)) AS saldo_credor_fim,
       sum(coalesce(a.saldo_devedor, 0)) AS saldo_devedor_fim
FROM torva_fis.apuracao_icms a
WHERE a.codigo_empresa = :codigo_empresa
  AND a.data_inicial = :data_inicial
  AND a.data_final = :data_final
GROUP BY to_char(a.data_inicial, 'MM')
ORDER BY 1
