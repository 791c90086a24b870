-- The result of a partial assessment in the shape of register E110, ICMS and IPI side by side.
-- Invoices of the partial's own period count for every company sharing the company's trimmed CNPJ
-- and state registration; the adjustment items are the partial's own. The previous credit is the
-- credit carried by the company's assessment (principal or partial, this partial's principal
-- left out) that starts latest between the first day of the month of the day before the start
-- and that day; for IPI the same, so that a partial starting on the 16th does not take its
-- principal's row. The tax to pay is never negative: what deductions leave below zero is carried.
WITH janela AS (
  SELECT CAST(date_trunc('month', CAST(:DATA_INICIAL AS date) - 1) AS date) AS de,
         CAST(:DATA_INICIAL AS date) - 1 AS ate
), notas AS (
  -- The documents' totals as the exporters compare them with a closed assessment (IPI of the
  -- invoices alone).
  SELECT d.icms_debito, d.ipi_debito, d.icms_credito, d.ipi_credito
  FROM torva_fis.apuracao_totais_documentos(CAST(:CODIGO_EMPRESA AS integer), CAST(:DATA_INICIAL AS date),
                                            CAST(:DATA_FINAL AS date)) d
), itens_icms AS (
  SELECT
    COALESCE(SUM(i.valor) FILTER (WHERE COALESCE(i.origem, 'M') <> 'F' AND h.tipo = 'D'
               AND h.estorno = 0 AND COALESCE(h.extra_apuracao, 0) = 0), 0) AS outros_debitos,
    COALESCE(SUM(i.valor) FILTER (WHERE COALESCE(i.origem, 'M') <> 'I' AND h.tipo = 'D' AND h.estorno = 0
               AND COALESCE(h.extra_apuracao, 0) = 1), 0) AS extra_apuracao,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'C' AND h.estorno = 1), 0) AS estornos_credito,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'C' AND h.estorno = 0), 0) AS outros_creditos,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'D' AND h.estorno = 1), 0) AS estornos_debito,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'E' AND h.estorno = 0), 0) AS deducao
  FROM torva_fis.apuracao_icms_item i
  JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
  WHERE i.id_apuracao_icms = :ID_APURACAO
), itens_ipi AS (
  SELECT
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'D' AND h.estorno = 0), 0) AS outros_debitos,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'C' AND h.estorno = 1), 0) AS estornos_credito,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'C' AND h.estorno = 0), 0) AS outros_creditos,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'D' AND h.estorno = 1), 0) AS estornos_debito,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'E' AND h.estorno = 0), 0) AS deducao
  FROM torva_fis.apuracao_ipi_item i
  JOIN torva_fis.historico_ipi h ON h.id_historico_ipi = i.id_historico_ipi
  WHERE i.id_apuracao_ipi = :ID_APURACAO
), anterior AS (
  SELECT
    COALESCE((SELECT COALESCE(p.saldo_credor_transportar, 0)
                FROM torva_fis.apuracao_icms p, janela j
               WHERE p.codigo_empresa = :CODIGO_EMPRESA
                 AND p.id_apuracao_icms <> :ID_APURACAO_PRINCIPAL
                 AND p.data_inicial BETWEEN j.de AND j.ate
               ORDER BY p.data_inicial DESC, p.id_apuracao_icms DESC
               LIMIT 1), 0) AS icms,
    COALESCE((SELECT COALESCE(p.saldo_credor_transportar, 0)
                FROM torva_fis.apuracao_ipi p, janela j
               WHERE p.codigo_empresa = :CODIGO_EMPRESA
                 AND p.id_apuracao_ipi <> :ID_APURACAO_PRINCIPAL
                 AND p.data_inicial BETWEEN j.de AND j.ate
               ORDER BY p.data_inicial DESC, p.id_apuracao_ipi DESC
               LIMIT 1), 0) AS ipi
), totais AS (
  SELECT n.*, ii.outros_debitos AS outros_debitos_icms, ii.extra_apuracao, ii.estornos_credito AS estornos_credito_icms,
         ii.outros_creditos AS outros_credito_icms, ii.estornos_debito AS estornos_debito_icms,
         ii.deducao AS deducao_icms,
         ip.outros_debitos AS outros_debitos_ipi, ip.estornos_credito AS estornos_credito_ipi,
         ip.outros_creditos AS outros_credito_ipi, ip.estornos_debito AS estornos_debito_ipi,
         ip.deducao AS deducao_ipi,
         a.icms AS saldo_credor_icms, a.ipi AS saldo_credor_ipi,
         n.icms_debito + ii.outros_debitos + ii.estornos_credito AS total_debito_icms,
         n.ipi_debito + ip.outros_debitos + ip.estornos_credito AS total_debito_ipi,
         n.icms_credito + ii.outros_creditos + ii.estornos_debito AS subtotal_icms,
         n.ipi_credito + ip.outros_creditos + ip.estornos_debito AS subtotal_ipi
  FROM notas n CROSS JOIN itens_icms ii CROSS JOIN itens_ipi ip CROSS JOIN anterior a
), saldos AS (
  SELECT t.*,
         t.subtotal_icms + t.saldo_credor_icms AS total_credito_icms,
         t.subtotal_ipi + t.saldo_credor_ipi AS total_credito_ipi,
         t.total_debito_icms - (t.subtotal_icms + t.saldo_credor_icms) - t.deducao_icms AS r_icms,
         t.total_debito_ipi - (t.subtotal_ipi + t.saldo_credor_ipi) - t.deducao_ipi AS r_ipi
  FROM totais t
)
SELECT
  s.icms_debito AS valor_imposto_icms_debito,
  s.ipi_debito AS valor_imposto_ipi_debito,
  s.outros_debitos_icms,
  s.extra_apuracao AS debitos_extra_apuracao,
  s.outros_debitos_ipi,
  s.estornos_credito_icms,
  s.estornos_credito_ipi,
  s.total_debito_icms AS total_debito_imposto_icms,
  s.total_debito_ipi AS total_debito_imposto_ipi,
  s.icms_credito AS valor_imposto_icms_credito,
  s.ipi_credito AS valor_imposto_ipi_credito,
  s.outros_credito_icms,
  s.outros_credito_ipi,
  s.estornos_debito_icms,
  s.estornos_debito_ipi,
  s.subtotal_icms,
  s.subtotal_ipi,
  s.saldo_credor_icms,
  s.saldo_credor_ipi,
  s.total_credito_icms AS total_credito_imposto_icms,
  s.total_credito_ipi AS total_credito_imposto_ipi,
  GREATEST(s.total_debito_icms - s.total_credito_icms, 0) AS saldo_devedor_icms,
  GREATEST(-s.r_icms, 0) AS saldocr_trans_seguinte_icms,
  GREATEST(s.total_debito_ipi - s.total_credito_ipi, 0) AS saldo_devedor_ipi,
  GREATEST(-s.r_ipi, 0) AS saldocr_trans_seguinte_ipi,
  s.deducao_icms,
  s.deducao_ipi,
  GREATEST(s.r_icms, 0) AS imposto_recolher_icms,
  GREATEST(s.r_ipi, 0) AS imposto_recolher_ipi,
  CAST(0 AS numeric) AS devolucao_icms,
  CAST(0 AS numeric) AS devolucao_ipi
FROM saldos s
