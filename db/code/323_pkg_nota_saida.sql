-- Output documents: accounting value per CFOP and rate (D190 of the oldest layouts).
CREATE SCHEMA IF NOT EXISTS pkg_nota_saida;
GRANT USAGE ON SCHEMA pkg_nota_saida TO torva_user;

-- Sum of VALOR_CONTABIL of the output document's items with that CFOP and ICMS rate (a null rate
-- counts as 0), when the document is the company's and was issued in the period; 0 otherwise.
CREATE OR REPLACE FUNCTION pkg_nota_saida.valor_contabil_cfop_aliquota(
  p_data_inicial timestamp, p_data_final timestamp, p_codigo_empresa double precision,
  p_cfop double precision, p_sequencial_nota_saida double precision, p_aliquota double precision)
RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(v.valor_contabil), 0)
  FROM torva_fis.v_nota_saida_icms v
  WHERE v.sequencial_nota_saida = p_sequencial_nota_saida
    AND v.codigo_empresa = p_codigo_empresa
    AND v.data_emissao BETWEEN p_data_inicial::date AND p_data_final::date
    AND v.cfop = p_cfop::numeric
    AND coalesce(v.aliquota_icms, 0) = coalesce(p_aliquota, 0)::numeric
$$;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pkg_nota_saida TO torva_user;
