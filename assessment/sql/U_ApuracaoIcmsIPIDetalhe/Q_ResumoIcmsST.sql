-- The ICMS ST result of the assessment, one row per state, in the shape of register E210.
-- The tax to pay is never negative: what deductions leave below zero is carried as credit to the
-- next period, as for ICMS.
WITH estados AS (
  SELECT
    st.id_apuracao_icms, st.id_apuracao_icms_st, st.uf, st.codigo_receita_efd, st.id_tabela_obrigacao_icms,
    st.data_vencimento_recolher,
    COALESCE(st.valor_saida, 0) AS debito,
    COALESCE(st.valor_entrada, 0) AS credito,
    COALESCE(st.saldo_credor_periodo_anterior, 0) AS saldo_anterior,
    COALESCE(st.valor_devolucao_icms_st, 0) AS devolucao,
    COALESCE(st.valor_icms_extra_apuracao_st, 0) AS extra_apuracao,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'D' AND h.estorno = 0 AND COALESCE(h.extra_apuracao, 0) = 0), 0)
      AS outros_debitos,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'C' AND h.estorno = 1), 0) AS estornos_credito,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'D' AND h.estorno = 1), 0) AS estornos_debito,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'C' AND h.estorno = 0), 0) AS outros_creditos,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'E' AND h.estorno = 0), 0) AS deducao
  FROM torva_fis.apuracao_icms_st st
  LEFT JOIN torva_fis.apuracao_icms_st_item i ON i.id_apuracao_icms_st = st.id_apuracao_icms_st
  LEFT JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
  WHERE st.id_apuracao_icms = :p_id_apuracao_icms
  GROUP BY st.id_apuracao_icms_st
), totais AS (
  SELECT e.*,
         e.debito + e.estornos_credito + e.outros_debitos AS total_debito,
         e.credito + e.estornos_debito + e.outros_creditos + e.devolucao AS subtotal,
         e.credito + e.estornos_debito + e.outros_creditos + e.saldo_anterior + e.devolucao AS total_credito
  FROM estados e
), saldos AS (
  SELECT t.*,
         t.total_debito - t.total_credito AS imposto_recolher,
         t.total_debito - t.total_credito - t.deducao AS resultado
  FROM totais t
)
SELECT
  s.id_apuracao_icms, s.id_apuracao_icms_st, s.uf, s.codigo_receita_efd, s.id_tabela_obrigacao_icms,
  s.data_vencimento_recolher,
  s.debito AS valor_imposto_icms_debito,
  s.outros_debitos AS outros_debitos_icms,
  s.estornos_credito AS estornos_credito_icms,
  s.credito AS valor_imposto_icms_credito,
  s.estornos_debito AS estornos_debito_icms,
  s.outros_creditos AS outros_credito_icms,
  s.saldo_anterior AS saldo_credor_icms,
  s.deducao AS deducao_icms,
  s.devolucao AS devolucao_icms,
  s.extra_apuracao AS debitos_icms_extra_apuracao,
  s.subtotal AS subtotal_icms,
  s.total_debito AS total_debito_imposto_icms,
  s.total_credito AS total_credito_imposto_icms,
  s.imposto_recolher,
  CASE WHEN s.resultado > 0 THEN s.resultado ELSE 0 END AS imposto_recolher_icms,
  CASE WHEN s.imposto_recolher > 0 THEN s.imposto_recolher ELSE 0 END AS saldo_devedor_icms,
  CASE WHEN s.resultado < 0 THEN -s.resultado ELSE 0 END AS saldocr_trans_seguinte_icms
FROM saldos s
ORDER BY s.uf, s.id_apuracao_icms_st
