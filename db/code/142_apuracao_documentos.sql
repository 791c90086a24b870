-- The documents' side of an assessment's summary, in one place: the ICMS and IPI of the period's
-- outputs (by issue date) and inputs (by entry date) of every company that shares the company's
-- trimmed CNPJ and state registration. The record window's summary (and so what closing freezes
-- into the header and the IPI row) reads it, and the exporters compare a closed assessment with
-- it before they write a file.

-- IPI is declared on invoices alone (C100 and E510 of the EFD file): a coupon or a bill carries
-- none, whatever its items hold; a document without a model counts as an invoice.
CREATE OR REPLACE FUNCTION torva_fis.apuracao_totais_documentos(p_codigo_empresa integer, p_data_inicial date,
                                                                p_data_final date)
RETURNS TABLE (icms_debito numeric, ipi_debito numeric, icms_credito numeric, ipi_credito numeric)
LANGUAGE sql STABLE AS $$
  WITH empresas AS (
    SELECT e.codigo_empresa
    FROM torva_fis.empresa e
    JOIN torva_fis.empresa c ON trim(c.cgc) = trim(e.cgc)
                            AND trim(c.inscricao_estadual) = trim(e.inscricao_estadual)
    WHERE c.codigo_empresa = p_codigo_empresa
  ), saidas AS (
    SELECT COALESCE(SUM(s.valor_icms), 0) AS icms,
           COALESCE(SUM(s.vlr_ipi_item) FILTER (WHERE COALESCE(s.registro_efd, 'C100') = 'C100'), 0) AS ipi
    FROM torva_fis.v_nota_saida_icms s
    WHERE s.codigo_empresa IN (SELECT codigo_empresa FROM empresas)
      AND s.data_emissao BETWEEN p_data_inicial AND p_data_final
  ), entradas AS (
    SELECT COALESCE(SUM(n.valor_icms), 0) AS icms,
           COALESCE(SUM(n.vlr_ipi_item) FILTER (WHERE COALESCE(n.registro_efd, 'C100') = 'C100'), 0) AS ipi
    FROM torva_fis.v_nota_entrada_icms n
    WHERE n.codigo_empresa IN (SELECT codigo_empresa FROM empresas)
      AND n.data_saida_entrada BETWEEN p_data_inicial AND p_data_final
  )
  SELECT s.icms, s.ipi, e.icms, e.ipi FROM saidas s CROSS JOIN entradas e
$$;

-- For a closed assessment, the first total that the documents no longer give as closing froze it
-- (a document added, changed or removed after closing), with both values; no row when they agree
-- or the assessment is open. Compared to the cent, as the files write them.
CREATE OR REPLACE FUNCTION torva_fis.apuracao_alterada_apos_fechamento(p_id_apuracao_icms bigint)
RETURNS TABLE (total text, fechado numeric, documentos numeric)
LANGUAGE sql STABLE AS $$
  WITH cab AS (
    SELECT a.*, i.valor_saida AS ipi_saida, i.valor_entrada AS ipi_entrada, i.id_apuracao_ipi
    FROM torva_fis.apuracao_icms a
    LEFT JOIN torva_fis.apuracao_ipi i ON i.id_apuracao_ipi = a.id_apuracao_icms
    WHERE a.id_apuracao_icms = p_id_apuracao_icms
      AND torva.apuracao_fechada(a)
  ), totais AS (
    SELECT t.ordem, t.total, t.fechado, t.documentos
    FROM cab
    CROSS JOIN LATERAL torva_fis.apuracao_totais_documentos(cab.codigo_empresa, cab.data_inicial, cab.data_final) d
    CROSS JOIN LATERAL (VALUES
      (1, 'ICMS das saídas', COALESCE(cab.valor_saida, 0), d.icms_debito, true),
      (2, 'ICMS das entradas', COALESCE(cab.valor_entrada, 0), d.icms_credito, true),
      (3, 'IPI das saídas', COALESCE(cab.ipi_saida, 0), d.ipi_debito, cab.id_apuracao_ipi IS NOT NULL),
      (4, 'IPI das entradas', COALESCE(cab.ipi_entrada, 0), d.ipi_credito, cab.id_apuracao_ipi IS NOT NULL)
    ) t (ordem, total, fechado, documentos, conferido)
    WHERE t.conferido
  )
  SELECT total, round(fechado, 2), round(documentos, 2)
  FROM totais
  WHERE round(fechado, 2) <> round(documentos, 2)
  ORDER BY ordem
  LIMIT 1
$$;

GRANT EXECUTE ON FUNCTION torva_fis.apuracao_totais_documentos(integer, date, date),
  torva_fis.apuracao_alterada_apos_fechamento(bigint) TO torva_user;
