-- Voided document numbers, one row per number of each range created in the period (whole end
-- day): NF-e (TORVA_MAT.INUTILIZACAO_NFE), CT-e of the older layouts (TORVA_MAT.INUTILIZACAO_CTE)
-- and NFC-e (TORVA_PDV.INUTILIZACAO_NFCE). Callers filter the company.
CREATE SCHEMA IF NOT EXISTS pkg_inutilizacao_nfe;
CREATE SCHEMA IF NOT EXISTS pkg_inutilizacao_cte;
CREATE SCHEMA IF NOT EXISTS pkg_inutilizacao_nfce;
GRANT USAGE ON SCHEMA pkg_inutilizacao_nfe, pkg_inutilizacao_cte, pkg_inutilizacao_nfce TO torva_user;

-- INDICADOR_OPERACAO is the range's own (0 input, 1 output), null when the range has none.
CREATE OR REPLACE FUNCTION pkg_inutilizacao_nfe.ppl_inutilizacao_nfe(p_data_inicial timestamp, p_data_final timestamp)
RETURNS TABLE (codigo_empresa integer, serie varchar, numero integer, indicador_operacao smallint)
LANGUAGE sql STABLE AS $$
  SELECT i.codigo_empresa, i.serie, n::integer, i.indicador_operacao
  FROM torva_mat.inutilizacao_nfe i
  CROSS JOIN LATERAL generate_series(least(i.numero_inicial, i.numero_final), greatest(i.numero_inicial, i.numero_final)) n
  WHERE i.data_criacao >= p_data_inicial::date AND i.data_criacao < p_data_final::date + 1
  ORDER BY i.codigo_empresa, i.serie, n
$$;

CREATE OR REPLACE FUNCTION pkg_inutilizacao_cte.ppl_inutilizacao_cte(p_data_inicial timestamp, p_data_final timestamp)
RETURNS TABLE (codigo_empresa integer, serie varchar, numero integer)
LANGUAGE sql STABLE AS $$
  SELECT i.codigo_empresa, i.serie, n::integer
  FROM torva_mat.inutilizacao_cte i
  CROSS JOIN LATERAL generate_series(least(i.numero_inicial, i.numero_final), greatest(i.numero_inicial, i.numero_final)) n
  WHERE i.data_criacao >= p_data_inicial::date AND i.data_criacao < p_data_final::date + 1
  ORDER BY i.codigo_empresa, i.serie, n
$$;

CREATE OR REPLACE FUNCTION pkg_inutilizacao_nfce.ppl_inutilizacao_nfce(p_data_inicial timestamp, p_data_final timestamp)
RETURNS TABLE (codigo_empresa integer, serie varchar, numero integer)
LANGUAGE sql STABLE AS $$
  SELECT i.codigo_empresa, i.serie, n::integer
  FROM torva_pdv.inutilizacao_nfce i
  CROSS JOIN LATERAL generate_series(least(i.numero_inicial, i.numero_final), greatest(i.numero_inicial, i.numero_final)) n
  WHERE i.data_criacao >= p_data_inicial::date AND i.data_criacao < p_data_final::date + 1
  ORDER BY i.codigo_empresa, i.serie, n
$$;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pkg_inutilizacao_nfe, pkg_inutilizacao_cte, pkg_inutilizacao_nfce TO torva_user;
