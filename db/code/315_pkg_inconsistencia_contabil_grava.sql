-- The accounting posting (outside this module) writes the session's inconsistencies as it fails;
-- the error window calls this before it lists them. Nothing is computed here: the rows the
-- posting left for this session are the list.
CREATE OR REPLACE PROCEDURE pkg_inconsistencia_contabil.grava_inconsistencia()
LANGUAGE plpgsql AS $$
BEGIN
  NULL;
END
$$;

GRANT EXECUTE ON PROCEDURE pkg_inconsistencia_contabil.grava_inconsistencia() TO torva_user;
