-- Voided CT-e numbers of a company (the newer layouts' source; TORVA_FIS.CTE_INUTILIZACAO).
CREATE SCHEMA IF NOT EXISTS pkg_cte;
GRANT USAGE ON SCHEMA pkg_cte TO torva_user;

-- One row per voided number of the company's ranges created from the start to the end day
-- (whole day). The fourth argument, passed as 1 by some callers, changes nothing.
CREATE OR REPLACE FUNCTION pkg_cte.ppl_inutilizacao_cte(
  p_codigo_empresa double precision, p_data_inicial timestamp, p_data_final timestamp,
  p_opcao double precision DEFAULT NULL)
RETURNS TABLE (data_criacao date, serie varchar, numero integer)
LANGUAGE sql STABLE AS $$
  SELECT i.data_criacao, i.serie, n::integer
  FROM torva_fis.cte_inutilizacao i
  CROSS JOIN LATERAL generate_series(least(i.numero_inicial, i.numero_final), greatest(i.numero_inicial, i.numero_final)) n
  WHERE i.codigo_empresa = p_codigo_empresa
    AND i.data_criacao BETWEEN p_data_inicial::date AND p_data_final::date
  ORDER BY i.serie, n
$$;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pkg_cte TO torva_user;
