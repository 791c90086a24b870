-- Utility members of schema TORVA: session formats, company visibility, display formats of
-- registrations, text cleaners and the audit insert.

-- Session formats. Dates typed as text are read day first ("dd/mm/yyyy"), as the module writes
-- them; the module binds numbers and dates with their own types, so nothing else depends on it.
CREATE OR REPLACE PROCEDURE torva.set_nls_parameters()
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('datestyle', 'ISO, DMY', false);
  PERFORM set_config('intervalstyle', 'postgres', false);
  -- The module's statements read a month or a few rows of it: compiling them costs seconds
  -- once a big database makes the planner's estimates high (the record window's output grid:
  -- 0.5 s to run, 5 s to compile at five years of history), and saves nothing.
  PERFORM set_config('jit', 'off', false);
  -- The EFD export's month table (pg_temp.efd_mes) of a big month takes tens of megabytes:
  -- the session's temporary tables get room for it in memory, or each read of it goes to the
  -- file. Only before the session's first temporary table is used; afterwards the size stays.
  BEGIN
    PERFORM set_config('temp_buffers', '128MB', false);
  EXCEPTION WHEN invalid_parameter_value THEN
    NULL;
  END;
END
$$;

-- Companies a database user may see. A user without rows here sees every company; a user with
-- rows sees only those.
CREATE TABLE torva.usuario_empresa (
  usuario         varchar(63) NOT NULL,
  codigo_empresa  integer NOT NULL,
  PRIMARY KEY (usuario, codigo_empresa)
);
GRANT SELECT ON torva.usuario_empresa TO torva_user;

-- 1 when the session's user may see the company, else 0.
CREATE OR REPLACE FUNCTION torva.permissao_empresa(p_codigo_empresa double precision)
RETURNS integer
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT CASE
    WHEN p_codigo_empresa IS NULL THEN 0
    WHEN NOT EXISTS (SELECT 1 FROM torva_fis.empresa e WHERE e.codigo_empresa = p_codigo_empresa) THEN 0
    WHEN NOT EXISTS (SELECT 1 FROM torva.usuario_empresa u WHERE lower(u.usuario) = lower(session_user::text)) THEN 1
    WHEN EXISTS (SELECT 1 FROM torva.usuario_empresa u
                 WHERE lower(u.usuario) = lower(session_user::text) AND u.codigo_empresa = p_codigo_empresa) THEN 1
    ELSE 0
  END
$$;

-- Text cleaners. Like their Oracle originals they give null where the cleaned text is empty
-- (Oracle has no empty text), so callers' "IS NULL" tests keep their meaning.

-- The text without blanks.
CREATE OR REPLACE FUNCTION torva.retira_espacos(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT NULLIF(replace(p_texto, ' ', ''), '')
$$;

-- The digits of the text in order; null when it has none.
CREATE OR REPLACE FUNCTION torva.so_numero(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT NULLIF(regexp_replace(p_texto, '[^0-9]', '', 'g'), '')
$$;

-- The text with accented letters replaced by plain ones (also c-cedilla, n-tilde and the
-- ordinal indicators); every other character stays.
CREATE OR REPLACE FUNCTION torva.tira_acento(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT translate(p_texto,
    'ÁÀÂÃÄÅáàâãäåÉÈÊËéèêëÍÌÎÏíìîïÓÒÔÕÖóòôõöÚÙÛÜúùûüÇçÑñÝýÿºª',
    'AAAAAAaaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuuCcNnYyyoa')
$$;

CREATE OR REPLACE FUNCTION torva.sem_acento(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT torva.tira_acento(p_texto)
$$;

-- Puts the digits into a mask whose "#" stand for digits; the caller checks that the counts
-- match.
CREATE OR REPLACE FUNCTION torva.aplica_mascara(p_digitos text, p_mascara text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  r text := '';
  i integer;
  d integer := 1;
  c text;
BEGIN
  FOR i IN 1 .. length(p_mascara) LOOP
    c := substr(p_mascara, i, 1);
    IF c = '#' THEN
      r := r || substr(p_digitos, d, 1);
      d := d + 1;
    ELSE
      r := r || c;
    END IF;
  END LOOP;
  RETURN r;
END
$$;

-- CNPJ (14 digits) or CPF (11 digits) in display form; any other text comes back trimmed.
CREATE OR REPLACE FUNCTION torva.formata_cnpj(p_cnpj text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  d text := torva.so_numero(p_cnpj);
BEGIN
  IF p_cnpj IS NULL THEN
    RETURN NULL;
  ELSIF p_cnpj ~ '[^0-9./ -]' THEN
    -- Not a number written with the usual separators: shown as stored.
    RETURN btrim(p_cnpj);
  ELSIF length(d) = 14 THEN
    RETURN torva.aplica_mascara(d, '##.###.###/####-##');
  ELSIF length(d) = 11 THEN
    RETURN torva.aplica_mascara(d, '###.###.###-##');
  END IF;
  RETURN btrim(p_cnpj);
END
$$;

-- State registration (legal persons) in the display form of its state when the number of
-- digits fits that form; identity cards of natural persons, "ISENTO" and anything that does
-- not fit come back trimmed.
CREATE OR REPLACE FUNCTION torva.formata_rg_inscricao(p_rg_inscricao text, p_tipo_pessoa text, p_uf text)
RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  t text := btrim(p_rg_inscricao);
  d text := torva.so_numero(p_rg_inscricao);
  m text;
BEGIN
  IF t IS NULL OR t = '' THEN
    RETURN t;
  END IF;
  IF upper(btrim(coalesce(p_tipo_pessoa, 'J'))) = 'F' OR upper(t) = 'ISENTO' OR d IS NULL THEN
    RETURN t;
  END IF;
  SELECT v.mascara INTO m
  FROM (VALUES
    ('AC', 13, '##.###.###/###-##'), ('AM', 9, '##.###.###-#'), ('BA', 8, '######-##'),
    ('BA', 9, '#######-##'), ('CE', 9, '########-#'), ('DF', 13, '###########-##'),
    ('ES', 9, '###.###.##-#'), ('GO', 9, '##.###.###-#'), ('MG', 13, '###.###.###/####'),
    ('MS', 9, '##.###.###-#'), ('MT', 11, '##########-#'), ('PA', 9, '##-######-#'),
    ('PB', 9, '########-#'), ('PE', 9, '#######-##'), ('PE', 14, '##.#.###.#######-#'),
    ('PR', 10, '########-##'), ('RJ', 8, '##.###.##-#'), ('RN', 9, '##.###.###-#'),
    ('RN', 10, '##.#.###.###-#'), ('RO', 14, '#############-#'), ('RR', 9, '########-#'),
    ('RS', 10, '###/#######'), ('SC', 9, '###.###.###'), ('SE', 9, '########-#'),
    ('SP', 12, '###.###.###.###')
  ) AS v(uf, digitos, mascara)
  WHERE v.uf = upper(btrim(p_uf)) AND v.digitos = length(d);
  IF m IS NULL OR t ~ '[^0-9./ -]' THEN
    RETURN t;
  END IF;
  RETURN torva.aplica_mascara(d, m);
END
$$;

-- One audit row within the caller's work (nothing is committed here). A failing insert does
-- not abort the caller's transaction: the error is caught and its text returned (null when the
-- row was written), so the module can report it.
CREATE OR REPLACE FUNCTION torva.grava_log_auditoria(p_form text, p_action text, p_observacao text)
RETURNS text
LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO torva.log_torva (usuario, data, form, action, observacao)
  VALUES (upper(session_user::text), LOCALTIMESTAMP(0), p_form, p_action, p_observacao);
  RETURN NULL;
EXCEPTION WHEN OTHERS THEN
  RETURN SQLERRM;
END
$$;
