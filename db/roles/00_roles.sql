-- Cluster-wide roles. The application role of the suite: login users are made members of it,
-- and the module enables it after connecting by itself.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'torva_user') THEN
    CREATE ROLE torva_user NOLOGIN;
  END IF;
END
$$;
