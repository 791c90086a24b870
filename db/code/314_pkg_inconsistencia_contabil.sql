-- Accounting inconsistencies of the session (TORVA_FIS.INCONSISTENCIA_CONTABILIZACAO).
CREATE SCHEMA IF NOT EXISTS pkg_inconsistencia_contabil;
GRANT USAGE ON SCHEMA pkg_inconsistencia_contabil TO torva_user;

-- Clears the session's inconsistencies.
CREATE OR REPLACE PROCEDURE pkg_inconsistencia_contabil.zera_inconsistencia()
LANGUAGE sql AS $$
  DELETE FROM torva_fis.inconsistencia_contabilizacao
$$;

GRANT EXECUTE ON ALL PROCEDURES IN SCHEMA pkg_inconsistencia_contabil TO torva_user;
