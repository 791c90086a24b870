-- Package TORVA.PKG_TORVA: the current company of the session and the rights of its user.
CREATE SCHEMA IF NOT EXISTS pkg_torva;
GRANT USAGE ON SCHEMA pkg_torva TO torva_user;

-- Rights per database user (role name, compared without regard to case). 1 denies; a user
-- without a row has every right. Users read their rights only through the functions below.
CREATE TABLE torva.usuario_permissao (
  usuario    varchar(63) PRIMARY KEY,
  no_insert  smallint NOT NULL DEFAULT 0 CHECK (no_insert IN (0, 1)),
  no_update  smallint NOT NULL DEFAULT 0 CHECK (no_update IN (0, 1)),
  no_delete  smallint NOT NULL DEFAULT 0 CHECK (no_delete IN (0, 1))
);
CREATE UNIQUE INDEX usuario_permissao_lower ON torva.usuario_permissao (lower(usuario));
-- The schema's tables are readable by the application role; this one is not: each user reads
-- his own rights, through the functions.
REVOKE ALL ON torva.usuario_permissao FROM PUBLIC, torva_user;

-- The current company lives in a setting of the connection, so each session has its own.
CREATE OR REPLACE PROCEDURE pkg_torva.set_empresa(p_empresa double precision)
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('torva.empresa', coalesce(round(p_empresa)::bigint::text, ''), false);
END
$$;

CREATE OR REPLACE FUNCTION pkg_torva.get_empresa() RETURNS integer
LANGUAGE sql STABLE PARALLEL RESTRICTED AS $$
  SELECT NULLIF(current_setting('torva.empresa', true), '')::integer
$$;

CREATE OR REPLACE FUNCTION pkg_torva.get_no_insert() RETURNS integer
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT coalesce((SELECT p.no_insert::integer FROM torva.usuario_permissao p
                   WHERE lower(p.usuario) = lower(session_user::text)), 0)
$$;

CREATE OR REPLACE FUNCTION pkg_torva.get_no_update() RETURNS integer
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT coalesce((SELECT p.no_update::integer FROM torva.usuario_permissao p
                   WHERE lower(p.usuario) = lower(session_user::text)), 0)
$$;

CREATE OR REPLACE FUNCTION pkg_torva.get_no_delete() RETURNS integer
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT coalesce((SELECT p.no_delete::integer FROM torva.usuario_permissao p
                   WHERE lower(p.usuario) = lower(session_user::text)), 0)
$$;

-- Enforcement in the database: a statement trigger that refuses inserts, updates and deletes
-- the session's user has no right to, whatever the client. Tables the record windows edit get
-- it through torva.protege_tabela. On a table whose rows belong to another record (its trigger
-- argument 'alteracao'), every write changes that record and needs the right to change it; a
-- delete that a trigger runs there is the cascade of its owner's delete, checked at the owner.
CREATE OR REPLACE FUNCTION torva.verifica_permissao_usuario() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  operacao text := TG_OP;
BEGIN
  IF TG_NARGS > 0 AND TG_ARGV[0] = 'alteracao' THEN
    IF TG_OP = 'DELETE' AND pg_trigger_depth() > 1 THEN
      RETURN NULL;
    END IF;
    operacao := 'UPDATE';
  END IF;
  IF operacao = 'INSERT' AND pkg_torva.get_no_insert() = 1 THEN
    RAISE EXCEPTION 'Operação não permitida! O usuário % não tem permissão para incluir registros.',
      upper(session_user::text) USING ERRCODE = '42501';
  ELSIF operacao = 'UPDATE' AND pkg_torva.get_no_update() = 1 THEN
    RAISE EXCEPTION 'Operação não permitida! O usuário % não tem permissão para alterar registros.',
      upper(session_user::text) USING ERRCODE = '42501';
  ELSIF operacao = 'DELETE' AND pkg_torva.get_no_delete() = 1 THEN
    RAISE EXCEPTION 'Operação não permitida! O usuário % não tem permissão para excluir registros.',
      upper(session_user::text) USING ERRCODE = '42501';
  END IF;
  RETURN NULL;
END
$$;

-- Puts the rights check on a table (idempotent); p_de_outro for a table whose rows belong to
-- another record (see above).
CREATE OR REPLACE PROCEDURE torva.protege_tabela(p_tabela regclass, p_de_outro boolean DEFAULT false)
LANGUAGE plpgsql AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_trigger WHERE tgrelid = p_tabela AND tgname = 'permissao_usuario') THEN
    EXECUTE format('CREATE TRIGGER permissao_usuario BEFORE INSERT OR UPDATE OR DELETE ON %s '
                   'FOR EACH STATEMENT EXECUTE FUNCTION torva.verifica_permissao_usuario(%L)', p_tabela,
                   CASE WHEN p_de_outro THEN 'alteracao' ELSE 'operacao' END);
  END IF;
END
$$;

-- The assessments: the rows the list and record windows create, change and delete under the
-- user's rights. (Rows written under an assessment follow the rights on the assessment itself:
-- see torva.protege_apuracao.)
DO $$
BEGIN
  IF to_regclass('torva_fis.apuracao_icms') IS NOT NULL THEN
    CALL torva.protege_tabela('torva_fis.apuracao_icms');
  END IF;
END
$$;
