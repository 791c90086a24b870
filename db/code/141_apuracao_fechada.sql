-- A closed assessment holds in the database too: the tables that hang on it refuse inserts,
-- changes and deletes while it is closed, whoever writes (a window, plain SQL, a routine).
-- Reopening is a change of the header ("Reabrir" of the record window), which stays allowed.
-- The transaction that closes an assessment (or writes it already closed) still writes its
-- rows: the closing stores the frozen IPI, ST and DIFAL rows and closes the partials after the
-- header. The DIEF annex III stays open to its editor: it is the declaration's data, edited in
-- the DIEF window of a closed assessment.

-- The assessments closed by a transaction, by the transaction's id; only the header's trigger
-- writes here, nobody reads it but the check.
CREATE TABLE torva.apuracao_fechada_na_transacao (
  id_apuracao_icms bigint PRIMARY KEY,
  transacao        xid8 NOT NULL
);
REVOKE ALL ON torva.apuracao_fechada_na_transacao FROM PUBLIC, torva_user;

CREATE OR REPLACE FUNCTION torva.apuracao_fechada(a torva_fis.apuracao_icms) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT a.data_fechamento IS NOT NULL OR a.usuario_fechamento IS NOT NULL
$$;

CREATE OR REPLACE FUNCTION torva.registra_fechamento_apuracao() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF torva.apuracao_fechada(NEW) AND (TG_OP = 'INSERT' OR NOT torva.apuracao_fechada(OLD)) THEN
    INSERT INTO torva.apuracao_fechada_na_transacao (id_apuracao_icms, transacao)
    VALUES (NEW.id_apuracao_icms, pg_current_xact_id())
    ON CONFLICT (id_apuracao_icms) DO UPDATE SET transacao = EXCLUDED.transacao;
  END IF;
  RETURN NULL;
END
$$;

-- The statement check: TG_ARGV[0] is a query over the statement's rows (the transition tables
-- "novas" and "antigas") that gives the assessment ids they belong to.
CREATE OR REPLACE FUNCTION torva.verifica_apuracao_fechada() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_id bigint;
BEGIN
  EXECUTE format(
    'SELECT a.id_apuracao_icms FROM torva_fis.apuracao_icms a
      WHERE a.id_apuracao_icms IN (%s)
        AND torva.apuracao_fechada(a)
        AND NOT EXISTS (SELECT 1 FROM torva.apuracao_fechada_na_transacao f
                         WHERE f.id_apuracao_icms = a.id_apuracao_icms AND f.transacao = pg_current_xact_id())
      ORDER BY a.id_apuracao_icms LIMIT 1', TG_ARGV[0]) INTO v_id;
  IF v_id IS NOT NULL THEN
    RAISE EXCEPTION USING
      MESSAGE = E'Operação não permitida! \r O Regsitro de Apuração está fechado.',
      DETAIL = format('A apuração %s está fechada: %s não pode ser alterada sem reabri-la.', v_id, TG_TABLE_SCHEMA || '.' || TG_TABLE_NAME);
  END IF;
  RETURN NULL;
END
$$;

-- A table's name with its schema, whatever the search path of the caller.
CREATE OR REPLACE FUNCTION torva.nome_com_esquema(p_tabela regclass) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT format('%I.%I', n.nspname, c.relname) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE c.oid = p_tabela
$$;

-- The query from a table's rows (the relation text p_linhas) to their assessment ids: its own
-- columns that name the header, else through the tables it hangs on.
CREATE OR REPLACE FUNCTION torva.consulta_apuracao_das_linhas(p_tabela regclass, p_linhas text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  c record;
  partes text[] := '{}';
  tem_direta boolean := false;
BEGIN
  FOR c IN
    SELECT a.attname AS coluna, f.confrelid::regclass AS mae, r.attname AS referida,
           f.confrelid = 'torva_fis.apuracao_icms'::regclass AS direta
      FROM pg_constraint f
      JOIN pg_attribute a ON a.attrelid = f.conrelid AND a.attnum = f.conkey[1]
      JOIN pg_attribute r ON r.attrelid = f.confrelid AND r.attnum = f.confkey[1]
     WHERE f.contype = 'f' AND f.conrelid = p_tabela AND cardinality(f.conkey) = 1
       AND (f.confrelid = 'torva_fis.apuracao_icms'::regclass
            OR (f.confrelid <> p_tabela AND f.confrelid IN (SELECT * FROM torva.tabelas_da_apuracao())))
     ORDER BY 4 DESC, 1
  LOOP
    IF c.direta THEN
      partes := partes || format('SELECT l.%I FROM (%s) l', c.coluna, p_linhas);
      tem_direta := true;
    ELSIF NOT tem_direta THEN
      partes := partes || torva.consulta_apuracao_das_linhas(
        c.mae, format('SELECT m.* FROM %s m WHERE m.%I IN (SELECT l.%I FROM (%s) l)', torva.nome_com_esquema(c.mae),
                      c.referida, c.coluna, p_linhas));
    END IF;
  END LOOP;
  RETURN array_to_string(partes, ' UNION ALL ');
END
$$;

-- Puts the check on every table that hangs on an assessment (idempotent); files that add such
-- tables call it again.
CREATE OR REPLACE PROCEDURE torva.protege_apuracao_fechada()
LANGUAGE plpgsql AS $$
DECLARE
  t regclass;
  novas text;
  antigas text;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_trigger WHERE tgrelid = 'torva_fis.apuracao_icms'::regclass
                                            AND tgname = 'registra_fechamento') THEN
    CREATE TRIGGER registra_fechamento AFTER INSERT OR UPDATE ON torva_fis.apuracao_icms
      FOR EACH ROW EXECUTE FUNCTION torva.registra_fechamento_apuracao();
  END IF;
  FOR t IN SELECT * FROM torva.tabelas_da_apuracao() WHERE tabelas_da_apuracao <> 'torva_fis.dief_anexo_iii'::regclass LOOP
    IF EXISTS (SELECT 1 FROM pg_trigger WHERE tgrelid = t AND tgname = 'apuracao_fechada_inclusao') THEN
      CONTINUE;
    END IF;
    novas := torva.consulta_apuracao_das_linhas(t, 'SELECT * FROM novas');
    antigas := torva.consulta_apuracao_das_linhas(t, 'SELECT * FROM antigas');
    EXECUTE format('CREATE TRIGGER apuracao_fechada_inclusao AFTER INSERT ON %s REFERENCING NEW TABLE AS novas '
                   'FOR EACH STATEMENT EXECUTE FUNCTION torva.verifica_apuracao_fechada(%L)', t, novas);
    EXECUTE format('CREATE TRIGGER apuracao_fechada_alteracao AFTER UPDATE ON %s REFERENCING OLD TABLE AS antigas '
                   'NEW TABLE AS novas FOR EACH STATEMENT EXECUTE FUNCTION torva.verifica_apuracao_fechada(%L)',
                   t, novas || ' UNION ALL ' || antigas);
    EXECUTE format('CREATE TRIGGER apuracao_fechada_exclusao AFTER DELETE ON %s REFERENCING OLD TABLE AS antigas '
                   'FOR EACH STATEMENT EXECUTE FUNCTION torva.verifica_apuracao_fechada(%L)', t, antigas);
  END LOOP;
END
$$;

CALL torva.protege_apuracao_fechada();

-- The header of a closed assessment holds too. Closing and reopening go through
-- pkg_apuracao_icms.fechar_apuracao and pkg_apuracao_icms.reabrir_apuracao (the record window's
-- "Fechar" and "Reabrir"), which stamp the session's user and the server's time: a closing
-- always carries new stamps, so a month reopened and closed again shows it. While the
-- assessment is closed the columns closing froze refuse changes; only the export stamps and the
-- DIEF declaration's own columns (its window works on a closed assessment) stay writable. The
-- database's owner, who can drop any trigger, is not held: the rule is for the application's
-- logins.

-- The assessments whose stamps the procedures change in the running transaction; nobody but
-- them writes here.
CREATE TABLE torva.apuracao_fechamento_autorizado (
  id_apuracao_icms bigint PRIMARY KEY,
  transacao        xid8 NOT NULL
);
REVOKE ALL ON torva.apuracao_fechamento_autorizado FROM PUBLIC, torva_user;

-- Columns of a closed header that may still change.
CREATE OR REPLACE FUNCTION torva.colunas_livres_apuracao_fechada() RETURNS text[]
LANGUAGE sql IMMUTABLE AS $$
  SELECT ARRAY['usuario_geracao_efd', 'data_geracao_efd', 'usuario_geracao_sintegra', 'data_geracao_sintegra',
               'usuario_geracao_gia', 'data_geracao_gia', 'usuario_geracao_dma', 'data_geracao_dma',
               'usuario_geracao_dime', 'data_geracao_dime', 'usuario_geracao_pgvat', 'data_geracao_pgvat',
               'usuario_geracao_dief', 'data_geracao_dief', 'tipo_declaracao_dief', 'tipo_tributacao_imposto_dief',
               'forma_tributacao_imposto_dief', 'tipo_contribuinte_dief', 'troca_municipio_dief', 'nome_contador_dief',
               'cpf_contador_dief', 'crc_contador_dief', 'email_contador_dief', 'telefone_contador_dief',
               'uf_contador_dief', 'gera_dados_ano_anterior', 'arquivo_dief']
$$;

-- The session's user owns the assessment tables (or is a superuser).
CREATE OR REPLACE FUNCTION torva.sessao_dona_da_apuracao() RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT r.rolsuper OR pg_has_role(session_user, c.relowner, 'MEMBER')
    FROM pg_roles r, pg_class c
   WHERE r.rolname = session_user AND c.oid = 'torva_fis.apuracao_icms'::regclass
$$;

CREATE OR REPLACE FUNCTION torva.verifica_cabecalho_fechado() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_coluna text;
BEGIN
  IF torva.sessao_dona_da_apuracao() THEN
    RETURN NEW;
  END IF;
  IF (TG_OP = 'INSERT' AND torva.apuracao_fechada(NEW))
     OR (TG_OP = 'UPDATE' AND (OLD.data_fechamento IS DISTINCT FROM NEW.data_fechamento
                               OR OLD.usuario_fechamento IS DISTINCT FROM NEW.usuario_fechamento)) THEN
    IF NOT EXISTS (SELECT 1 FROM torva.apuracao_fechamento_autorizado f
                    WHERE f.id_apuracao_icms = NEW.id_apuracao_icms AND f.transacao = pg_current_xact_id()) THEN
      RAISE EXCEPTION USING ERRCODE = '42501',
        MESSAGE = 'Operação não permitida! A apuração é fechada e reaberta somente pelos botões "Fechar" e "Reabrir".',
        DETAIL = format('A apuração %s: os carimbos de fechamento são gravados por pkg_apuracao_icms.fechar_apuracao '
                        'e pkg_apuracao_icms.reabrir_apuracao.', NEW.id_apuracao_icms);
    END IF;
    RETURN NEW;
  END IF;
  IF TG_OP = 'UPDATE' AND torva.apuracao_fechada(OLD) THEN
    SELECT n.key INTO v_coluna
      FROM jsonb_each(to_jsonb(NEW)) n
     WHERE n.key <> ALL (torva.colunas_livres_apuracao_fechada())
       AND n.value IS DISTINCT FROM to_jsonb(OLD) -> n.key
     ORDER BY n.key
     LIMIT 1;
    IF v_coluna IS NOT NULL THEN
      RAISE EXCEPTION USING
        MESSAGE = E'Operação não permitida! \r O Regsitro de Apuração está fechado.',
        DETAIL = format('A apuração %s está fechada: a coluna %s não pode ser alterada sem reabri-la.',
                        OLD.id_apuracao_icms, v_coluna);
    END IF;
  END IF;
  RETURN NEW;
END
$$;

-- A trigger's function needs no caller's right: nobody calls it but the trigger.
REVOKE EXECUTE ON FUNCTION torva.verifica_cabecalho_fechado() FROM PUBLIC;

CREATE TRIGGER cabecalho_fechado BEFORE INSERT OR UPDATE ON torva_fis.apuracao_icms
  FOR EACH ROW EXECUTE FUNCTION torva.verifica_cabecalho_fechado();

-- Writes the closing stamps (null: reopened) on the assessment, its partials and their IPI rows,
-- after checking that the assessment is in the other state (p_deve_estar_fechada).
CREATE OR REPLACE PROCEDURE torva.carimba_fechamento(p_id_apuracao_icms bigint, p_deve_estar_fechada boolean,
                                                     p_data timestamp(0), p_usuario text)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_ids bigint[];
  v_fechada boolean;
BEGIN
  SELECT torva.apuracao_fechada(a) INTO v_fechada FROM torva_fis.apuracao_icms a
   WHERE a.id_apuracao_icms = p_id_apuracao_icms FOR UPDATE;
  IF v_fechada IS NULL THEN
    RAISE EXCEPTION 'Operação não permitida! A apuração % não existe.', p_id_apuracao_icms;
  ELSIF v_fechada AND NOT p_deve_estar_fechada THEN
    RAISE EXCEPTION 'Operação não permitida! A apuração % já está fechada.', p_id_apuracao_icms;
  ELSIF NOT v_fechada AND p_deve_estar_fechada THEN
    RAISE EXCEPTION 'Operação não permitida! A apuração % não está fechada.', p_id_apuracao_icms;
  END IF;
  SELECT array_agg(a.id_apuracao_icms) INTO v_ids
    FROM (SELECT a.id_apuracao_icms FROM torva_fis.apuracao_icms a
           WHERE a.id_apuracao_icms = p_id_apuracao_icms
              OR a.id_apuracao_icms IN (SELECT r.id_apuracao_icms_parcial FROM torva_fis.relacionamento_apuracao_icms r
                                         WHERE r.id_apuracao_icms_principal = p_id_apuracao_icms)
           ORDER BY a.id_apuracao_icms
           FOR UPDATE) a;
  INSERT INTO torva.apuracao_fechamento_autorizado (id_apuracao_icms, transacao)
  SELECT unnest(v_ids), pg_current_xact_id()
  ON CONFLICT (id_apuracao_icms) DO UPDATE SET transacao = EXCLUDED.transacao;
  UPDATE torva_fis.apuracao_icms SET data_fechamento = p_data, usuario_fechamento = p_usuario
   WHERE id_apuracao_icms = ANY (v_ids);
  UPDATE torva_fis.apuracao_ipi SET data_fechamento = p_data, usuario_fechamento = p_usuario
   WHERE id_apuracao_ipi = ANY (v_ids);
  DELETE FROM torva.apuracao_fechamento_autorizado WHERE transacao = pg_current_xact_id();
END
$$;
REVOKE ALL ON PROCEDURE torva.carimba_fechamento(bigint, boolean, timestamp, text) FROM PUBLIC;

-- "Fechar": the session's user and the server's time (to the second, cut). The frozen summary
-- is the caller's, saved before.
CREATE OR REPLACE PROCEDURE pkg_apuracao_icms.fechar_apuracao(p_id_apuracao_icms bigint)
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog AS $$
  CALL torva.carimba_fechamento(p_id_apuracao_icms, false, date_trunc('second', LOCALTIMESTAMP)::timestamp(0),
                                upper(session_user::text))
$$;

-- "Reabrir": the stamps emptied.
CREATE OR REPLACE PROCEDURE pkg_apuracao_icms.reabrir_apuracao(p_id_apuracao_icms bigint)
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog AS $$
  CALL torva.carimba_fechamento(p_id_apuracao_icms, true, NULL, NULL)
$$;

REVOKE ALL ON PROCEDURE pkg_apuracao_icms.fechar_apuracao(bigint), pkg_apuracao_icms.reabrir_apuracao(bigint) FROM PUBLIC;
GRANT EXECUTE ON PROCEDURE pkg_apuracao_icms.fechar_apuracao(bigint), pkg_apuracao_icms.reabrir_apuracao(bigint)
  TO torva_user;
