-- Ledger accounts (TORVA_FIS.CONTA_CONTABIL): the level of a classification, whether an account
-- has child accounts, and an account's balance before a date.
CREATE SCHEMA IF NOT EXISTS pkg_conta_contabil;
GRANT USAGE ON SCHEMA pkg_conta_contabil TO torva_user;

-- Level of a classification: its number of dot-separated parts ("1.01.003" is level 3).
-- Null for a null or blank classification.
CREATE OR REPLACE FUNCTION pkg_conta_contabil.nivel(p_classificacao text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN NULLIF(trim(both '. ' from p_classificacao), '') IS NULL THEN NULL
              ELSE array_length(string_to_array(trim(both '. ' from p_classificacao), '.'), 1) END
$$;

-- 1 when another account of the same company has a classification below this account's, else 0.
CREATE OR REPLACE FUNCTION pkg_conta_contabil.possui_filhos(p_codigo_conta_contabil double precision) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (
    SELECT 1
    FROM torva_fis.conta_contabil p
    JOIN torva_fis.conta_contabil f
      ON f.codigo_empresa IS NOT DISTINCT FROM p.codigo_empresa
     AND f.codigo_conta_contabil <> p.codigo_conta_contabil
     AND f.classificacao LIKE trim(trailing '.' from p.classificacao) || '.%'
    WHERE p.codigo_conta_contabil = p_codigo_conta_contabil
      AND NULLIF(trim(p.classificacao), '') IS NOT NULL) THEN 1 ELSE 0 END
$$;

-- Balance (debits minus credits of TORVA_FIS.SALDO_CONTA) of an account before a date, for one
-- branch: key 1 is the head office (rows without branch or branch 0), key N + 1 the branch whose
-- ID_FILIAL is N; a null key takes every branch. The three trailing arguments are accepted and
-- not used. 0 when nothing moved; null when the account or the date is null.
CREATE OR REPLACE FUNCTION pkg_conta_contabil.saldo_anterior(
  p_codigo_conta_contabil double precision, p_data timestamp, p_filial double precision,
  p_extra1 text DEFAULT NULL, p_extra2 text DEFAULT NULL, p_extra3 text DEFAULT NULL) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN p_codigo_conta_contabil IS NULL OR p_data IS NULL THEN NULL ELSE
    coalesce((SELECT sum(coalesce(s.total_debito, 0) - coalesce(s.total_credito, 0))
              FROM torva_fis.saldo_conta s
              WHERE s.codigo_conta_contabil = p_codigo_conta_contabil
                AND s.data < p_data::date
                AND (p_filial IS NULL OR coalesce(s.id_filial, 0) = p_filial - 1)), 0)
  END
$$;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pkg_conta_contabil TO torva_user;
