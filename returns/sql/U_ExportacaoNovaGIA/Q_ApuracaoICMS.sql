-- MS "02": the own assessment of exactly the period with its items of value; no row when it has
-- none. Other debits are those the total debit counts: extra-assessment debits (DIFAL, FUNDERSUL)
-- and FEEF rows stand apart.
SELECT a.valor_saida AS saidprestdebimposto,
       sum(i.valor) FILTER (WHERE h.tipo = 'D' AND coalesce(h.estorno, 0) = 0 AND coalesce(i.origem, 'M') <> 'F'
                            AND coalesce(h.extra_apuracao, 0) = 0) AS outrosdeb,
       sum(i.valor) FILTER (WHERE h.tipo = 'C' AND coalesce(h.estorno, 0) = 1) AS estornocred,
       a.total_debito AS totaldeb,
       a.valor_entrada AS entraquiscredimposto,
       a.saldo_credor_periodo_anterior AS saldocredorexanterior,
       sum(i.valor) FILTER (WHERE h.tipo = 'C' AND coalesce(h.estorno, 0) = 0) AS outroscred,
       sum(i.valor) FILTER (WHERE h.tipo = 'D' AND coalesce(h.estorno, 0) = 1) AS estornodeb,
       a.total_credito AS totalcred,
       a.saldo_devedor AS saldodevedor,
       a.deducao AS deducoes,
       a.imposto_recolher AS impostorecolher,
       a.saldo_credor_transportar AS saldocredortransportar
FROM torva_fis.apuracao_icms a
JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms = a.id_apuracao_icms
JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
WHERE a.codigo_empresa = :codigo_empresa
  AND a.tipo = 'P'
  AND a.data_inicial = :data_inicial
  AND a.data_final = :data_final
  AND i.valor > 0
  /*HISTORICO_GIA(R) AND h.efd_gia = 1 AND coalesce(h.dief, 0) = 0 HISTORICO_GIA(R)*/
GROUP BY a.id_apuracao_icms
ORDER BY a.id_apuracao_icms
LIMIT 1
