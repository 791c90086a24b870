-- The documents' side of an assessment's summary, in one place: the ICMS and IPI of the period's
-- outputs (by issue date) and inputs (by entry date) of every company that shares the company's
-- trimmed CNPJ and state registration. The record window's summary (and so what closing freezes
-- into the header and the IPI row) reads it.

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

GRANT EXECUTE ON FUNCTION torva_fis.apuracao_totais_documentos(integer, date, date) TO torva_user;
