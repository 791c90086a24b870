-- The DIFAL result of a partial assessment, one row per state row, computed from its values and
-- items (the stored balances are not read). The tax to pay follows the principal's rule: what
-- deductions leave below zero is carried as credit, the tax is never negative. The deductions are
-- subtracted as in the principal's result: a partial that left them out would ask for more tax
-- than the principal's own page and book show for the same state row.
WITH estados AS (
  SELECT
    d.id_apuracao_icms, d.id_apuracao_difal, d.uf, d.codigo_receita_efd, d.id_tabela_obrigacao_icms,
    d.data_vencimento_recolher,
    COALESCE(d.valor_saida_difal, 0) AS debito,
    COALESCE(d.valor_entrada_difal, 0) AS credito,
    COALESCE(d.saldo_credor_periodo_anterior, 0) AS saldo_anterior,
    COALESCE(d.valor_devolucao_difal, 0) AS devolucao,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'D' AND h.estorno = 0), 0) AS outros_debitos,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'C' AND h.estorno = 1), 0) AS estornos_credito,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'D' AND h.estorno = 1), 0) AS estornos_debito,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'C' AND h.estorno = 0), 0) AS outros_creditos,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'E' AND h.estorno = 0), 0) AS deducao
  FROM torva_fis.apuracao_difal d
  LEFT JOIN torva_fis.apuracao_difal_item i ON i.id_apuracao_difal = d.id_apuracao_difal
  LEFT JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
  WHERE d.id_apuracao_icms = :p_id_apuracao_icms
  GROUP BY d.id_apuracao_difal
), totais AS (
  SELECT e.*,
         e.debito + e.estornos_credito + e.outros_debitos AS total_debito,
         e.credito + e.estornos_debito + e.outros_creditos + e.devolucao AS subtotal,
         e.credito + e.estornos_debito + e.outros_creditos + e.devolucao + e.saldo_anterior AS total_credito
  FROM estados e
), saldos AS (
  SELECT t.*, t.total_debito - t.total_credito AS saldo, t.total_debito - t.total_credito - t.deducao AS resultado
  FROM totais t
)
SELECT
  s.id_apuracao_icms, s.id_apuracao_difal, s.uf, s.codigo_receita_efd, s.id_tabela_obrigacao_icms,
  s.data_vencimento_recolher,
  s.debito AS valor_imposto_difal_debito,
  s.outros_debitos AS outros_debitos_difal,
  s.estornos_credito AS estornos_credito_difal,
  s.credito AS valor_imposto_difal_credito,
  s.estornos_debito AS estornos_debito_difal,
  s.outros_creditos AS outros_credito_difal,
  s.saldo_anterior AS saldo_credor_difal,
  s.deducao AS deducao_difal,
  s.devolucao AS devolucao_difal,
  s.subtotal AS subtotal_difal,
  s.total_debito AS total_debito_imposto_difal,
  s.total_credito AS total_credito_imposto_difal,
  CASE WHEN s.resultado > 0 THEN s.resultado ELSE 0 END AS imposto_recolher_difal,
  CASE WHEN s.saldo > 0 THEN s.saldo ELSE 0 END AS saldo_devedor_difal,
  CASE WHEN s.resultado < 0 THEN -s.resultado ELSE 0 END AS saldocr_trans_seguinte_difal
FROM saldos s
ORDER BY s.uf, s.id_apuracao_difal
