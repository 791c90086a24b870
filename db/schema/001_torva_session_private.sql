-- Work tables that the original shared between all sessions are private here: each row
-- carries the key of the connection that wrote it, and each table is read and written
-- through a view that shows only the current connection's rows. Rows of a connection that
-- ended are never seen again (a new connection has a new key, even when its process id is
-- reused), and torva.limpa_sessoes_encerradas() removes them.

-- The key of the current connection: its process id and its start time, computed once per
-- connection and kept in a connection-local setting.
CREATE OR REPLACE FUNCTION torva.chave_sessao() RETURNS text
LANGUAGE plpgsql STABLE PARALLEL RESTRICTED AS $$
DECLARE
  k text := current_setting('torva.chave_sessao', true);
BEGIN
  IF k IS NULL OR k = '' THEN
    SELECT pg_backend_pid()::text || '.' || to_char(a.backend_start, 'YYYYMMDDHH24MISSUS')
      INTO k FROM pg_stat_activity a WHERE a.pid = pg_backend_pid();
    PERFORM set_config('torva.chave_sessao', k, false);
  END IF;
  RETURN k;
END
$$;

-- The keys of every live connection, for clean-up.
CREATE OR REPLACE FUNCTION torva.chaves_sessoes_ativas() RETURNS SETOF text
LANGUAGE sql STABLE SECURITY DEFINER AS $$
  SELECT a.pid::text || '.' || to_char(a.backend_start, 'YYYYMMDDHH24MISSUS')
  FROM pg_stat_activity a WHERE a.backend_type = 'client backend'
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

CREATE VIEW torva.clausula_in AS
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

CREATE VIEW torva.torva_session AS
  SELECT name, c_value, n_value
  FROM torva.torva_session_sessao
  WHERE sessao = torva.chave_sessao();

GRANT SELECT, INSERT, UPDATE, DELETE ON torva.clausula_in, torva.torva_session TO torva_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON torva.clausula_in_sessao, torva.torva_session_sessao TO torva_user;

-- Removes the rows of the private work tables whose connection has ended.
CREATE OR REPLACE FUNCTION torva.limpa_sessoes_encerradas() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  n integer := 0;
  m integer;
  t text;
BEGIN
  FOR t IN SELECT c.oid::regclass::text FROM pg_class c JOIN pg_namespace s ON s.oid = c.relnamespace
           JOIN pg_attribute a ON a.attrelid = c.oid AND a.attname = 'sessao' AND NOT a.attisdropped
           WHERE c.relkind = 'r' AND c.relname LIKE '%\_sessao' AND s.nspname LIKE 'torva%'
  LOOP
    EXECUTE format('DELETE FROM %s WHERE sessao NOT IN (SELECT torva.chaves_sessoes_ativas())', t);
    GET DIAGNOSTICS m = ROW_COUNT;
    n := n + m;
  END LOOP;
  RETURN n;
END
$$;
