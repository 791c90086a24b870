-- Work tables that the original shared between all sessions are private here: each row
-- carries the key of the connection that wrote it. Only the owner reaches the base tables
-- (<name>_sessao); the application role reads and writes them through security-barrier views
-- that show only the current connection's rows. Rows of a connection that ended are never seen
-- again (a new connection has a new key, even when its process id is reused), and
-- torva.limpa_sessoes_encerradas() removes them.

-- The key of the current connection: its process id and the start of its backend in
-- microseconds since the epoch (the same whatever the session's time zone), read from the
-- server's own record of the connection at every call. Nothing a session can set takes part in
-- it, so no session can take another's key. A session that switched to the application role
-- cannot read its own start time, so the function reads it with its owner's rights.
CREATE OR REPLACE FUNCTION torva.chave_conexao(p_pid integer, p_inicio timestamptz) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT p_pid::text || '.' || (extract(epoch FROM p_inicio) * 1000000)::bigint::text
$$;

CREATE OR REPLACE FUNCTION torva.chave_sessao() RETURNS text
LANGUAGE sql STABLE PARALLEL RESTRICTED SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT torva.chave_conexao(a.pid, a.backend_start) FROM pg_stat_get_activity(pg_backend_pid()) a
$$;

-- IN-list work table.
CREATE TABLE torva.clausula_in_sessao (
  sessao    text NOT NULL DEFAULT torva.chave_sessao(),
  chave     integer NOT NULL,
  numero    numeric,
  data      timestamp(0),
  caracter  varchar(4000)
);
CREATE INDEX clausula_in_sessao_chave ON torva.clausula_in_sessao (sessao, chave);

CREATE VIEW torva.clausula_in WITH (security_barrier) AS
  SELECT chave, numero, data, caracter
  FROM torva.clausula_in_sessao
  WHERE sessao = torva.chave_sessao();

-- Session-parameter rows the host writes before handing its connection over.
CREATE TABLE torva.torva_session_sessao (
  sessao   text NOT NULL DEFAULT torva.chave_sessao(),
  name     varchar(100) NOT NULL,
  c_value  varchar(4000),
  n_value  integer
);
CREATE INDEX torva_session_sessao_name ON torva.torva_session_sessao (sessao, name);

CREATE VIEW torva.torva_session WITH (security_barrier) AS
  SELECT name, c_value, n_value
  FROM torva.torva_session_sessao
  WHERE sessao = torva.chave_sessao();

GRANT SELECT, INSERT, UPDATE, DELETE ON torva.clausula_in, torva.torva_session TO torva_user;

-- Keeps every private work table closed: no rights on its base table for anyone but the owner,
-- and its views as security barriers, so a condition of the caller's never sees the rows of
-- other connections. The grants file runs it after granting the schemas' tables, and so does
-- the code that follows every schema file.
CREATE OR REPLACE PROCEDURE torva.fecha_tabelas_sessao()
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  r record;
  v record;
BEGIN
  FOR r IN SELECT c.oid, c.oid::regclass::text AS nome FROM pg_class c
           JOIN pg_namespace s ON s.oid = c.relnamespace
           JOIN pg_attribute a ON a.attrelid = c.oid AND a.attname = 'sessao' AND NOT a.attisdropped
           WHERE c.relkind IN ('r', 'p') AND c.relname LIKE '%\_sessao' AND s.nspname LIKE 'torva%'
  LOOP
    EXECUTE format('REVOKE ALL ON %s FROM PUBLIC, torva_user', r.nome);
    FOR v IN SELECT DISTINCT w.ev_class::regclass::text AS nome FROM pg_depend d
             JOIN pg_rewrite w ON w.oid = d.objid JOIN pg_class c ON c.oid = w.ev_class
             WHERE d.classid = 'pg_rewrite'::regclass AND d.refobjid = r.oid AND c.relkind = 'v'
    LOOP
      EXECUTE format('ALTER VIEW %s SET (security_barrier = true)', v.nome);
    END LOOP;
  END LOOP;
END
$$;
REVOKE ALL ON PROCEDURE torva.fecha_tabelas_sessao() FROM PUBLIC;

-- Removes the rows of the private work tables whose connection has ended. It reads every
-- connection's key, which no caller may see, so it runs with its owner's rights and returns
-- only the number of rows removed.
CREATE OR REPLACE FUNCTION torva.limpa_sessoes_encerradas() RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  n integer := 0;
  m integer;
  t text;
BEGIN
  FOR t IN SELECT c.oid::regclass::text FROM pg_class c JOIN pg_namespace s ON s.oid = c.relnamespace
           JOIN pg_attribute a ON a.attrelid = c.oid AND a.attname = 'sessao' AND NOT a.attisdropped
           WHERE c.relkind IN ('r', 'p') AND c.relname LIKE '%\_sessao' AND s.nspname LIKE 'torva%'
  LOOP
    -- The live connections are read anew after the statement's snapshot is taken: a connection
    -- that began after an earlier reading may already have rows this statement sees.
    PERFORM pg_stat_clear_snapshot();
    EXECUTE format('DELETE FROM %s WHERE sessao NOT IN (SELECT torva.chave_conexao(a.pid, a.backend_start) '
                   'FROM pg_stat_get_activity(NULL) a WHERE a.backend_start IS NOT NULL)', t);
    GET DIAGNOSTICS m = ROW_COUNT;
    n := n + m;
  END LOOP;
  RETURN n;
END
$$;
REVOKE ALL ON FUNCTION torva.limpa_sessoes_encerradas() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION torva.limpa_sessoes_encerradas() TO torva_user;
