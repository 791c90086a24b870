-- The schema family of the suite. Unquoted identifiers fold to lower case, so SQL written
-- with the suite's upper-case names works unchanged.
CREATE SCHEMA IF NOT EXISTS torva;
CREATE SCHEMA IF NOT EXISTS torva_fis;
CREATE SCHEMA IF NOT EXISTS torva_ven;
CREATE SCHEMA IF NOT EXISTS torva_mat;
CREATE SCHEMA IF NOT EXISTS torva_fin;
CREATE SCHEMA IF NOT EXISTS torva_nfe;
CREATE SCHEMA IF NOT EXISTS torva_pcp;
CREATE SCHEMA IF NOT EXISTS torva_ger;
CREATE SCHEMA IF NOT EXISTS torva_pdv;
CREATE SCHEMA IF NOT EXISTS torva_pec;
CREATE SCHEMA IF NOT EXISTS torva_coop;

GRANT USAGE ON SCHEMA torva, torva_fis, torva_ven, torva_mat, torva_fin, torva_nfe,
  torva_pcp, torva_ger, torva_pdv, torva_pec, torva_coop TO torva_user;

-- Oracle's one-row table, for statements that keep "FROM DUAL".
CREATE OR REPLACE VIEW public.dual AS SELECT 'X'::varchar(1) AS dummy;
GRANT SELECT ON public.dual TO torva_user;
