-- The documents' side of an assessment's summary, in one place: the ICMS and IPI of the period's
-- outputs (by issue date) and inputs (by entry date) of every company that shares the company's
-- trimmed CNPJ and state registration. The record window's summary (and so what closing freezes
-- into the header and the IPI row) reads it, and the exporters compare a closed assessment with
-- it before they write a file.

-- IPI is declared on invoices alone (C100 and E510 of the EFD file): a coupon or a bill carries
-- none, whatever its items hold; a document without a model counts as an invoice.
-- The companies are known before the documents are read and go to the statement as a value:
-- planned with them (and the period) the scans take the company's own share of the invoices from
-- its index, where a list the plan had to guess read every company's month through every join
-- (and item and stock-side table whole). The summary is a statement of its own (RETURN QUERY) so
-- that it may run in parallel even under a caller's SELECT INTO; the exporters' sessions force
-- generic plans, with which a big month was planned as if any company's and any period's.
CREATE OR REPLACE FUNCTION torva_fis.apuracao_totais_documentos(p_codigo_empresa integer, p_data_inicial date,
                                                                p_data_final date)
RETURNS TABLE (icms_debito numeric, ipi_debito numeric, icms_credito numeric, ipi_credito numeric)
LANGUAGE plpgsql STABLE
SET plan_cache_mode = force_custom_plan
AS $$
DECLARE
  v_empresas integer[] := ARRAY(
    SELECT e.codigo_empresa
    FROM torva_fis.empresa e
    JOIN torva_fis.empresa c ON trim(c.cgc) = trim(e.cgc)
                            AND trim(c.inscricao_estadual) = trim(e.inscricao_estadual)
    WHERE c.codigo_empresa = p_codigo_empresa
    ORDER BY e.codigo_empresa);
BEGIN
  RETURN QUERY
  WITH saidas AS (
    SELECT COALESCE(SUM(s.valor_icms), 0) AS icms,
           COALESCE(SUM(s.vlr_ipi_item) FILTER (WHERE COALESCE(s.registro_efd, 'C100') = 'C100'), 0) AS ipi
    FROM torva_fis.v_nota_saida_icms s
    WHERE s.codigo_empresa = ANY (v_empresas)
      AND s.data_emissao BETWEEN p_data_inicial AND p_data_final
  ), entradas AS (
    SELECT COALESCE(SUM(n.valor_icms), 0) AS icms,
           COALESCE(SUM(n.vlr_ipi_item) FILTER (WHERE COALESCE(n.registro_efd, 'C100') = 'C100'), 0) AS ipi
    FROM torva_fis.v_nota_entrada_icms n
    WHERE n.codigo_empresa = ANY (v_empresas)
      AND n.data_saida_entrada BETWEEN p_data_inicial AND p_data_final
  )
  SELECT s.icms, s.ipi, e.icms, e.ipi FROM saidas s CROSS JOIN entradas e;
END
$$;

-- The assessment's result in the shape of register E110, ICMS and IPI side by side.
-- Invoices count for every company sharing the company's trimmed CNPJ and state registration;
-- the adjustment items are the assessment's own and those of its partial assessments, and for
-- ICMS a copy of a partial's item in the principal is left out (its original already counts).
-- The tax to pay is never negative: what deductions leave below zero is carried as credit to
-- the next period, for IPI as for ICMS.
-- The record window reads it as its summary (QryResumo) and closing freezes it into the header
-- and the IPI row; the exporters compare a closed assessment with it.
CREATE OR REPLACE FUNCTION torva_fis.apuracao_resumo(p_id_apuracao bigint, p_codigo_empresa integer,
                                                     p_data_inicial date, p_data_final date)
RETURNS TABLE (
  valor_imposto_icms_debito numeric,
  valor_imposto_ipi_debito numeric,
  outros_debitos_icms numeric,
  debitos_extra_apuracao numeric,
  outros_debitos_ipi numeric,
  estornos_credito_icms numeric,
  estornos_credito_ipi numeric,
  total_debito_imposto_icms numeric,
  total_debito_imposto_ipi numeric,
  valor_imposto_icms_credito numeric,
  valor_imposto_ipi_credito numeric,
  outros_credito_icms numeric,
  outros_credito_ipi numeric,
  estornos_debito_icms numeric,
  estornos_debito_ipi numeric,
  subtotal_icms numeric,
  subtotal_ipi numeric,
  saldo_credor_icms numeric,
  saldo_credor_ipi numeric,
  total_credito_imposto_icms numeric,
  total_credito_imposto_ipi numeric,
  saldo_devedor_icms numeric,
  saldocr_trans_seguinte_icms numeric,
  saldo_devedor_ipi numeric,
  saldocr_trans_seguinte_ipi numeric,
  deducao_icms numeric,
  deducao_ipi numeric,
  imposto_recolher_icms numeric,
  imposto_recolher_ipi numeric,
  devolucao_icms numeric,
  devolucao_ipi numeric
)
LANGUAGE sql STABLE AS $$
WITH apuracoes AS (
  SELECT p_id_apuracao AS id_apuracao
  UNION
  SELECT r.id_apuracao_icms_parcial
  FROM torva_fis.relacionamento_apuracao_icms r
  WHERE r.id_apuracao_icms_principal = p_id_apuracao
), notas AS (
  -- The documents' totals as the exporters compare them with a closed assessment (IPI of the
  -- invoices alone).
  SELECT d.icms_debito, d.ipi_debito, d.icms_credito, d.ipi_credito
  FROM torva_fis.apuracao_totais_documentos(p_codigo_empresa, p_data_inicial,
                                            p_data_final) d
), itens_icms AS (
  SELECT
    COALESCE(SUM(i.valor) FILTER (WHERE COALESCE(i.origem, 'M') <> 'F' AND h.tipo = 'D'
               AND h.estorno = 0 AND COALESCE(h.extra_apuracao, 0) = 0), 0) AS outros_debitos,
    COALESCE(SUM(i.valor) FILTER (WHERE COALESCE(i.origem, 'M') IN ('F', 'U', 'M') AND h.estorno = 0
               AND COALESCE(h.extra_apuracao, 0) = 1 AND (h.tipo = 'D' OR i.origem = 'U')), 0) AS extra_apuracao,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'C' AND h.estorno = 1), 0) AS estornos_credito,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'C' AND h.estorno = 0), 0) AS outros_creditos,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'D' AND h.estorno = 1), 0) AS estornos_debito,
    -- An item without origin is a manual one here too.
    COALESCE(SUM(i.valor) FILTER (WHERE COALESCE(i.origem, 'M') <> 'U' AND h.tipo = 'E' AND h.estorno = 0), 0) AS deducao
  FROM torva_fis.apuracao_icms_item i
  JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
  WHERE i.id_apuracao_icms IN (SELECT id_apuracao FROM apuracoes)
    AND i.id_apuracao_icms_item_parcial IS NULL
), itens_ipi AS (
  SELECT
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'D' AND h.estorno = 0), 0) AS outros_debitos,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'C' AND h.estorno = 1), 0) AS estornos_credito,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'C' AND h.estorno = 0), 0) AS outros_creditos,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'D' AND h.estorno = 1), 0) AS estornos_debito,
    COALESCE(SUM(i.valor) FILTER (WHERE h.tipo = 'E' AND h.estorno = 0), 0) AS deducao
  FROM torva_fis.apuracao_ipi_item i
  JOIN torva_fis.historico_ipi h ON h.id_historico_ipi = i.id_historico_ipi
  WHERE i.id_apuracao_ipi IN (SELECT id_apuracao FROM apuracoes)
), anterior AS (
  SELECT
    COALESCE((SELECT COALESCE(p.saldo_credor_transportar, 0)
                FROM torva_fis.apuracao_icms p
               WHERE p.codigo_empresa = p_codigo_empresa
                 AND p.data_inicial = CAST(p_data_inicial - INTERVAL '1 month' AS date)
                 AND NOT EXISTS (SELECT 1 FROM torva_fis.relacionamento_apuracao_icms r
                                  WHERE r.id_apuracao_icms_parcial = p.id_apuracao_icms)
               ORDER BY p.id_apuracao_icms
               LIMIT 1), 0) AS icms,
    COALESCE((SELECT COALESCE(p.saldo_credor_transportar, 0)
                FROM torva_fis.apuracao_ipi p
               WHERE p.codigo_empresa = p_codigo_empresa
                 AND p.data_inicial = CAST(p_data_inicial - INTERVAL '1 month' AS date)
               ORDER BY p.id_apuracao_ipi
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
$$;

-- For a closed assessment, the first total that no longer comes out as closing froze it, with
-- both values and where it comes from: the documents (one added, changed or removed after
-- closing), or the assessment's items (one changed after closing, or a summary frozen without
-- them). No row when they agree or the assessment is open; a value closing left empty is not
-- compared. Compared to the cent, as the files write them. An open assessment returns at once:
-- the comparison's statement, a large plan over the document views, is not even planned (every
-- export runs this check first).
CREATE OR REPLACE FUNCTION torva_fis.apuracao_alterada_apos_fechamento(p_id_apuracao_icms bigint)
RETURNS TABLE (total text, fechado numeric, documentos numeric, origem text)
LANGUAGE plpgsql STABLE
-- Run once per call with the assessment's own values: the exporters' sessions force generic plans,
-- with which this summary's plan, made for any company and period, took three times as long.
SET plan_cache_mode = force_custom_plan
AS $$
#variable_conflict use_column
DECLARE
  cab record;
  r record;
BEGIN
  SELECT a.*, i.id_apuracao_ipi,
         i.valor_saida AS ipi_saida, i.valor_entrada AS ipi_entrada, i.estorno_credito AS ipi_estorno_credito,
         i.estorno_debito AS ipi_estorno_debito, i.saldo_credor_periodo_anterior AS ipi_saldo_anterior,
         i.deducao AS ipi_deducao, i.imposto_recolher AS ipi_imposto_recolher,
         i.saldo_credor_transportar AS ipi_saldo_transportar, i.saldo_devedor AS ipi_saldo_devedor,
         i.total_debito AS ipi_total_debito, i.total_credito AS ipi_total_credito
  INTO cab
  FROM torva_fis.apuracao_icms a
  LEFT JOIN torva_fis.apuracao_ipi i ON i.id_apuracao_ipi = a.id_apuracao_icms
  WHERE a.id_apuracao_icms = p_id_apuracao_icms
    AND torva.apuracao_fechada(a);
  IF NOT FOUND THEN
    RETURN;
  END IF;
  -- The summary by itself, with the assessment's company and period as values (reached through
  -- the header's columns, the document views were planned for any period and read a big month
  -- several times over); its documents' totals are apuracao_totais_documentos's own.
  SELECT * INTO r FROM torva_fis.apuracao_resumo(cab.id_apuracao_icms, cab.codigo_empresa, cab.data_inicial, cab.data_final);
  RETURN QUERY
  SELECT t.total, round(t.fechado, 2), round(t.documentos, 2), t.origem
  FROM (VALUES
      (1, 'ICMS das saídas', COALESCE(cab.valor_saida, 0), r.valor_imposto_icms_debito, true, 'documentos'),
      (2, 'ICMS das entradas', COALESCE(cab.valor_entrada, 0), r.valor_imposto_icms_credito, true, 'documentos'),
      (3, 'IPI das saídas', COALESCE(cab.ipi_saida, 0), r.valor_imposto_ipi_debito, cab.id_apuracao_ipi IS NOT NULL, 'documentos'),
      (4, 'IPI das entradas', COALESCE(cab.ipi_entrada, 0), r.valor_imposto_ipi_credito, cab.id_apuracao_ipi IS NOT NULL, 'documentos'),
      -- What the items give to the summary: their own totals, and the other debits and credits
      -- inside the total debit and credit (what those hold beyond the documents, the reversals and
      -- the previous credit).
      (10, 'Outros débitos do ICMS', cab.total_debito - COALESCE(cab.valor_saida, 0) - COALESCE(cab.estorno_credito, 0),
       r.outros_debitos_icms, true, 'resumo'),
      (11, 'Estornos de créditos do ICMS', cab.estorno_credito, r.estornos_credito_icms, true, 'resumo'),
      (12, 'Outros créditos do ICMS', cab.total_credito - COALESCE(cab.valor_entrada, 0) - COALESCE(cab.estorno_debito, 0)
                                      - COALESCE(cab.saldo_credor_periodo_anterior, 0),
       r.outros_credito_icms, true, 'resumo'),
      (13, 'Estornos de débitos do ICMS', cab.estorno_debito, r.estornos_debito_icms, true, 'resumo'),
      (14, 'Deduções do ICMS', cab.deducao, r.deducao_icms, true, 'resumo'),
      (20, 'Outros débitos do IPI', cab.ipi_total_debito - COALESCE(cab.ipi_saida, 0) - COALESCE(cab.ipi_estorno_credito, 0),
       r.outros_debitos_ipi, cab.id_apuracao_ipi IS NOT NULL, 'resumo'),
      (21, 'Estornos de créditos do IPI', cab.ipi_estorno_credito, r.estornos_credito_ipi, cab.id_apuracao_ipi IS NOT NULL,
       'resumo'),
      (22, 'Outros créditos do IPI', cab.ipi_total_credito - COALESCE(cab.ipi_entrada, 0) - COALESCE(cab.ipi_estorno_debito, 0)
                                     - COALESCE(cab.ipi_saldo_anterior, 0),
       r.outros_credito_ipi, cab.id_apuracao_ipi IS NOT NULL, 'resumo'),
      (23, 'Estornos de débitos do IPI', cab.ipi_estorno_debito, r.estornos_debito_ipi, cab.id_apuracao_ipi IS NOT NULL,
       'resumo'),
      (24, 'Deduções do IPI', cab.ipi_deducao, r.deducao_ipi, cab.id_apuracao_ipi IS NOT NULL, 'resumo')
    ) t (ordem, total, fechado, documentos, conferido, origem)
  WHERE t.conferido AND t.fechado IS NOT NULL
    AND round(t.fechado, 2) <> round(t.documentos, 2)
  ORDER BY t.ordem
  LIMIT 1;
END
$$;

GRANT EXECUTE ON FUNCTION torva_fis.apuracao_totais_documentos(integer, date, date),
  torva_fis.apuracao_resumo(bigint, integer, date, date),
  torva_fis.apuracao_alterada_apos_fechamento(bigint) TO torva_user;
