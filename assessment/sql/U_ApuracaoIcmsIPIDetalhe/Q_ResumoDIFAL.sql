-- The DIFAL (origin 'D') or FCP (origin 'F') result of the assessment, one row per state, in the
-- shape of register E310, from the balances the assessment stored. DIFAL's credit is the DIFAL
-- entry value, FCP's the FCP one; the debit is both output values. The credit carried is the one
-- the assessment stored.
WITH estados AS (
  SELECT
    d.id_apuracao_icms, d.id_apuracao_difal, d.uf, d.codigo_receita_efd, d.id_tabela_obrigacao_icms,
    d.data_vencimento_recolher,
    COALESCE(d.valor_saida_difal, 0) + COALESCE(d.valor_saida_fcp, 0) AS debito,
    COALESCE(CASE WHEN :ORIGEM = 'F' THEN d.valor_entrada_fcp ELSE d.valor_entrada_difal END, 0) AS credito,
    COALESCE(d.saldo_credor_periodo_anterior, 0) AS saldo_anterior,
    COALESCE(d.valor_devolucao_difal, 0) AS devolucao,
    COALESCE(d.saldo_devedor, 0) AS saldo_devedor,
    COALESCE(d.imposto_recolher, 0) AS imposto_recolher,
    COALESCE(d.saldo_credor_transportar, 0) AS saldo_credor_transportar,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'D' AND h.estorno = 0), 0) AS outros_debitos,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'C' AND h.estorno = 1), 0) AS estornos_credito,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'D' AND h.estorno = 1), 0) AS estornos_debito,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'C' AND h.estorno = 0), 0) AS outros_creditos,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'E' AND h.estorno = 0), 0) AS deducao
  FROM torva_fis.apuracao_difal d
  LEFT JOIN torva_fis.apuracao_difal_item i ON i.id_apuracao_difal = d.id_apuracao_difal
  LEFT JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
  WHERE d.id_apuracao_icms = :p_id_apuracao_icms AND d.origem = :ORIGEM
  GROUP BY d.id_apuracao_difal
)
SELECT
  e.id_apuracao_icms, e.id_apuracao_difal, e.uf, e.codigo_receita_efd, e.id_tabela_obrigacao_icms,
  e.data_vencimento_recolher,
  e.debito AS valor_imposto_difal_debito,
  e.outros_debitos AS outros_debitos_difal,
  e.estornos_credito AS estornos_credito_difal,
  e.credito AS valor_imposto_difal_credito,
  e.estornos_debito AS estornos_debito_difal,
  e.outros_creditos AS outros_credito_difal,
  e.saldo_anterior AS saldo_credor_difal,
  e.deducao AS deducao_difal,
  e.devolucao AS devolucao_difal,
  e.saldo_devedor,
  e.imposto_recolher,
  e.credito + e.estornos_debito + e.outros_creditos + e.devolucao AS subtotal_difal,
  e.debito + e.estornos_credito + e.outros_debitos AS total_debito_imposto_difal,
  e.credito + e.estornos_debito + e.outros_creditos + e.saldo_anterior + e.devolucao AS total_credito_imposto_difal,
  CASE WHEN e.imposto_recolher > 0 THEN e.imposto_recolher ELSE 0 END AS imposto_recolher_difal,
  CASE WHEN e.imposto_recolher > 0 THEN e.saldo_devedor ELSE 0 END AS saldo_devedor_difal,
  e.saldo_credor_transportar AS saldocr_trans_seguinte_difal,
  -- the constant columns of either form
  CAST(0 AS numeric) AS valor_saida_fcp,
  CAST(0 AS numeric) AS valor_entrada_fcp,
  CAST(0 AS numeric) AS valor_entrada_difal,
  CAST(0 AS numeric) AS valor_saida_difal
FROM estados e
ORDER BY e.uf, e.id_apuracao_difal
