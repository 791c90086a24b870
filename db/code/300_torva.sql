-- Text and code helpers of schema TORVA that the exporters' queries call, and the list of the
-- companies the session's user may see.
-- Numbers arrive as any numeric type (the module binds integers and floats, queries pass
-- columns), so numeric arguments are double precision; dates are timestamps, which also take
-- dates.

-- The letters of the text, in order; null when it has none.
CREATE OR REPLACE FUNCTION torva.so_caracter(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT NULLIF(regexp_replace(p_texto, '[^[:alpha:]]', '', 'g'), '')
$$;

-- The text without blanks, tabs and line breaks; null when nothing is left.
CREATE OR REPLACE FUNCTION torva.retira_espacos_enter(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT NULLIF(translate(p_texto, E' \r\n\t', ''), '')
$$;

-- IBGE code of a state (the first two digits of its municipality codes); null for anything else.
CREATE OR REPLACE FUNCTION torva.codigo_uf_ibge(p_uf text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE upper(trim(p_uf))
    WHEN 'RO' THEN 11 WHEN 'AC' THEN 12 WHEN 'AM' THEN 13 WHEN 'RR' THEN 14 WHEN 'PA' THEN 15
    WHEN 'AP' THEN 16 WHEN 'TO' THEN 17 WHEN 'MA' THEN 21 WHEN 'PI' THEN 22 WHEN 'CE' THEN 23
    WHEN 'RN' THEN 24 WHEN 'PB' THEN 25 WHEN 'PE' THEN 26 WHEN 'AL' THEN 27 WHEN 'SE' THEN 28
    WHEN 'BA' THEN 29 WHEN 'MG' THEN 31 WHEN 'ES' THEN 32 WHEN 'RJ' THEN 33 WHEN 'SP' THEN 35
    WHEN 'PR' THEN 41 WHEN 'SC' THEN 42 WHEN 'RS' THEN 43 WHEN 'MS' THEN 50 WHEN 'MT' THEN 51
    WHEN 'GO' THEN 52 WHEN 'DF' THEN 53
  END
$$;

-- Companies the session's user may see, by the same rule as torva.permissao_empresa.
CREATE OR REPLACE VIEW torva.empresas_permitidas AS
  SELECT e.codigo_empresa
  FROM torva_fis.empresa e
  WHERE torva.permissao_empresa(e.codigo_empresa) = 1;
GRANT SELECT ON torva.empresas_permitidas TO torva_user;

GRANT EXECUTE ON FUNCTION torva.so_caracter(text), torva.retira_espacos_enter(text),
  torva.codigo_uf_ibge(text) TO torva_user;
