-- Rules the block C and D statements of the EFD layouts "002" to "004" share: a note's six-digit
-- code, its cleaned text, its situation and model codes, the CST and CFOP texts. Plain
-- expressions: no table is read.

-- The six-digit code of a note (COD_INF of 0450, COD_OBS of 0460 and the documents naming them):
-- the last six digits of its id, zero-padded. Null stays null.
CREATE OR REPLACE FUNCTION torva_fis.efd_codigo_nota(p_id_nota_fiscal bigint)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT lpad(right(p_id_nota_fiscal::text, 6), 6, '0')
$$;

-- A note's complementary text as the file carries it: line breaks removed, accents removed, its
-- first 247 characters, trimmed; null when nothing is left.
CREATE OR REPLACE FUNCTION torva_fis.efd_texto_nota(p_texto text)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT nullif(trim(substr(torva.tira_acento(translate(p_texto, E'\r\n', '')), 1, 247)), '')
$$;

-- The situation code of a note: '02' cancelled, '04' denied own issue, '06' complement, '08'
-- (layout 004, an exit of a category referring fiscal coupons: p_extemporaneo) else '00'.
CREATE OR REPLACE FUNCTION torva_fis.efd_situacao_nota(p_situacao text, p_emitente integer, p_finalidade integer,
                                                       p_extemporaneo boolean DEFAULT false)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN p_situacao = 'C' THEN '02'
              WHEN p_situacao = 'G' AND p_emitente = 0 THEN '04'
              WHEN p_finalidade = 2 THEN '06'
              WHEN p_extemporaneo THEN '08'
              ELSE '00' END
$$;

-- A document's model code: the category's model trimmed when it is one of p_modelos, else
-- p_padrao (also without a model).
CREATE OR REPLACE FUNCTION torva_fis.efd_modelo(p_codigo text, p_modelos text[], p_padrao text)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN trim(p_codigo) = ANY(p_modelos) THEN trim(p_codigo) ELSE p_padrao END
$$;

-- CST as three digits, CFOP as four (its decimals cut). Null stays null.
CREATE OR REPLACE FUNCTION torva_fis.efd_cst(p_cst numeric)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT lpad(trunc(p_cst)::text, 3, '0')
$$;

CREATE OR REPLACE FUNCTION torva_fis.efd_cfop(p_cfop numeric)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT lpad(trunc(p_cfop)::text, 4, '0')
$$;

-- A value truncated to p_casas decimals and written with p_mostradas (zeros filled in): the
-- quantities of C170 (3 kept, 5 written). Null stays null.
CREATE OR REPLACE FUNCTION torva_fis.efd_valor_casas(p_valor numeric, p_casas integer, p_mostradas integer)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT replace(round(trunc(p_valor, p_casas), p_mostradas)::text, '.', ',')
$$;

GRANT EXECUTE ON FUNCTION torva_fis.efd_codigo_nota(bigint), torva_fis.efd_texto_nota(text),
  torva_fis.efd_situacao_nota(text, integer, integer, boolean), torva_fis.efd_modelo(text, text[], text),
  torva_fis.efd_cst(numeric), torva_fis.efd_cfop(numeric), torva_fis.efd_valor_casas(numeric, integer, integer)
  TO torva_user;
