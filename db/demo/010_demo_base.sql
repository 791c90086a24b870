-- Demo data generator: its own schema, the pseudo-random source and the check digits.
-- Everything the generator needs lives in schema DEMO; the data it writes goes to the suite's
-- tables. The schema is rebuilt on every load, so a newer generator replaces an older one.
-- What a later run needs to continue a database (last numbers, stock balances, the participant
-- pool) lives in DEMO_ESTADO, which a reload keeps.
DROP SCHEMA IF EXISTS demo CASCADE;
CREATE SCHEMA demo;
CREATE SCHEMA IF NOT EXISTS demo_estado;

-- Pseudo-random source: a hash of (seed, stream, row number). The same seed gives the same
-- data whatever the order or the parallelism of the statements, which random() cannot promise.
-- Each use takes its own stream number, so adding a new use does not change the others.
CREATE FUNCTION demo.h(p_seed bigint, p_fluxo integer, p_n bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT hashint8extended(p_n, p_seed * 7919 + p_fluxo)
$$;

-- Two keys (a document and its item, a company and a month ...).
CREATE FUNCTION demo.h(p_seed bigint, p_fluxo integer, p_a bigint, p_b bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT hashint8extended(p_b, hashint8extended(p_a, p_seed * 7919 + p_fluxo))
$$;

-- An integer in [0, m).
CREATE FUNCTION demo.ri(p_seed bigint, p_fluxo integer, p_n bigint, p_m bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT ((demo.h(p_seed, p_fluxo, p_n) % p_m) + p_m) % p_m
$$;

CREATE FUNCTION demo.ri(p_seed bigint, p_fluxo integer, p_a bigint, p_b bigint, p_m bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT ((demo.h(p_seed, p_fluxo, p_a, p_b) % p_m) + p_m) % p_m
$$;

-- A number in [0, 1) with six decimals (numeric, so that amounts computed from it are exact and
-- the same on every machine).
CREATE FUNCTION demo.rf(p_seed bigint, p_fluxo integer, p_n bigint) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT demo.ri(p_seed, p_fluxo, p_n, 1000000)::numeric / 1000000
$$;

CREATE FUNCTION demo.rf(p_seed bigint, p_fluxo integer, p_a bigint, p_b bigint) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT demo.ri(p_seed, p_fluxo, p_a, p_b, 1000000)::numeric / 1000000
$$;

-- k digits taken from a number.
CREATE FUNCTION demo.digitos(p_n bigint, p_k integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT lpad((abs(p_n) % (10::numeric ^ p_k)::numeric)::bigint::text, p_k, '0')
$$;

-- Sum of the digits of `d` times the weights, left to right (a weight 0 leaves the digit out).
-- With p_algarismos the digits of each product are added instead of the product (MG).
CREATE FUNCTION demo.soma_ponderada(p_d text, p_pesos integer[], p_algarismos boolean DEFAULT false)
RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT coalesce(sum(CASE WHEN p_algarismos THEN (w * substr(p_d, i, 1)::int) / 10 + (w * substr(p_d, i, 1)::int) % 10
                           ELSE w * substr(p_d, i, 1)::int END), 0)::int
  FROM (SELECT w, i::int AS i FROM unnest(p_pesos) WITH ORDINALITY AS u(w, i)) p
  WHERE i <= length(p_d) AND w <> 0
$$;

-- Check digit "modulus minus remainder", 10 and 11 giving 0 (the rule of most states, CNPJ, CPF).
CREATE FUNCTION demo.dv_complemento(p_d text, p_pesos integer[], p_modulo integer DEFAULT 11,
                                    p_algarismos boolean DEFAULT false)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN c >= 10 THEN '0' ELSE c::text END
  FROM (SELECT p_modulo - demo.soma_ponderada(p_d, p_pesos, p_algarismos) % p_modulo AS c) x
$$;

-- CNPJ: the 8-digit root, the 4-digit establishment number and two check digits.
CREATE FUNCTION demo.cnpj(p_raiz text, p_estabelecimento integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  WITH b AS (SELECT lpad(p_raiz, 8, '0') || lpad(p_estabelecimento::text, 4, '0') AS d),
       d1 AS (SELECT d || demo.dv_complemento(d, '{5,4,3,2,9,8,7,6,5,4,3,2}') AS d FROM b)
  SELECT d || demo.dv_complemento(d, '{6,5,4,3,2,9,8,7,6,5,4,3,2}') FROM d1
$$;

-- CPF: 9 digits and two check digits.
CREATE FUNCTION demo.cpf(p_base text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  WITH b AS (SELECT lpad(p_base, 9, '0') AS d),
       d1 AS (SELECT d || demo.dv_complemento(d, '{10,9,8,7,6,5,4,3,2}') AS d FROM b)
  SELECT d || demo.dv_complemento(d, '{11,10,9,8,7,6,5,4,3,2}') FROM d1
$$;

-- A state registration of the state, built from the number n (digits only; the states the
-- group and its participants are in). Null for a state the generator does not issue in.
CREATE FUNCTION demo.inscricao_estadual(p_uf text, p_n bigint) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  d text;
  m integer;
  dv2 text;
BEGIN
  CASE p_uf
  WHEN 'SP' THEN
    -- 12 digits; the 9th and the 12th are the last digit of the remainder modulo 11.
    d := demo.digitos(p_n, 8);
    d := d || (demo.soma_ponderada(d, '{1,3,4,5,6,7,8,10}') % 11 % 10)::text;
    d := d || demo.digitos(p_n / 100000000 + 1, 2);
    RETURN d || (demo.soma_ponderada(d, '{3,2,10,9,8,7,6,5,4,3,2}') % 11 % 10)::text;
  WHEN 'MS' THEN
    d := '28' || demo.digitos(p_n, 6);
    RETURN d || demo.dv_complemento(d, '{9,8,7,6,5,4,3,2}');
  WHEN 'PA' THEN
    d := '15' || demo.digitos(p_n, 6);
    RETURN d || demo.dv_complemento(d, '{9,8,7,6,5,4,3,2}');
  WHEN 'SC' THEN
    d := (1 + abs(p_n) % 9)::text || demo.digitos(p_n / 10, 7);
    RETURN d || demo.dv_complemento(d, '{9,8,7,6,5,4,3,2}');
  WHEN 'GO' THEN
    -- The series 20 to 29 has no exception for remainder 1.
    d := '2' || (abs(p_n) % 10)::text || demo.digitos(p_n / 10, 6);
    RETURN d || demo.dv_complemento(d, '{9,8,7,6,5,4,3,2}');
  WHEN 'MT' THEN
    d := '13' || demo.digitos(p_n, 8);
    RETURN d || demo.dv_complemento(d, '{3,2,9,8,7,6,5,4,3,2}');
  WHEN 'BA' THEN
    -- 9 digits; the second digit chooses modulus 10 (0-5, 8) or 11 (6, 7, 9). The last digit is
    -- computed first and weighed into the one before it.
    d := (1 + abs(p_n) % 9)::text || substr('0123456789', 1 + (abs(p_n) / 10 % 10)::int, 1)
         || demo.digitos(p_n / 100, 5);
    m := CASE WHEN substr(d, 2, 1) IN ('6', '7', '9') THEN 11 ELSE 10 END;
    dv2 := demo.dv_complemento(d, '{8,7,6,5,4,3,2}', m);
    RETURN d || demo.dv_complemento(d || '0' || dv2, '{9,8,7,6,5,4,3,0,2}', m) || dv2;
  WHEN 'PR' THEN
    d := demo.digitos(p_n, 8);
    d := d || demo.dv_complemento(d, '{3,2,7,6,5,4,3,2}');
    RETURN d || demo.dv_complemento(d, '{4,3,2,7,6,5,4,3,2}');
  WHEN 'RS' THEN
    d := lpad((1 + abs(p_n) % 467)::text, 3, '0') || demo.digitos(p_n / 1000, 6);
    RETURN d || demo.dv_complemento(d, '{2,9,8,7,6,5,4,3,2}');
  WHEN 'MG' THEN
    -- Municipality, number, establishment; the first check digit sums the digits of the
    -- products (weights 1,2 with a 0 inserted after the municipality), modulus 10.
    d := lpad((1 + abs(p_n) % 853)::text, 3, '0') || demo.digitos(p_n / 1000, 6) || '00';
    d := d || demo.dv_complemento(d, '{1,2,1,1,2,1,2,1,2,1,2}', 10, true);
    RETURN d || demo.dv_complemento(d, '{3,2,11,10,9,8,7,6,5,4,3,2}');
  WHEN 'RJ' THEN
    d := (1 + abs(p_n) % 9)::text || demo.digitos(p_n / 10, 6);
    RETURN d || demo.dv_complemento(d, '{2,7,6,5,4,3,2}');
  WHEN 'PE' THEN
    d := (1 + abs(p_n) % 9)::text || demo.digitos(p_n / 10, 6);
    d := d || demo.dv_complemento(d, '{8,7,6,5,4,3,2}');
    RETURN d || demo.dv_complemento(d, '{9,8,7,6,5,4,3,2}');
  ELSE
    RETURN NULL;
  END CASE;
END
$$;

-- Check digit of an NF-e / CT-e / CF-e access key: modulus 11 over the 43 digits with the
-- weights 2 to 9 from the right; remainders 0 and 1 give 0.
-- The 43 weights are written out (a set-returning loop would cost more than the key itself),
-- and the function is PL/pgSQL so that its argument, used 43 times, is computed once.
CREATE FUNCTION demo.dv_chave(p_d text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  s integer;
BEGIN
  s :=
    substr(p_d, 1, 1)::int * 4 + substr(p_d, 2, 1)::int * 3 + substr(p_d, 3, 1)::int * 2 +
    substr(p_d, 4, 1)::int * 9 + substr(p_d, 5, 1)::int * 8 + substr(p_d, 6, 1)::int * 7 +
    substr(p_d, 7, 1)::int * 6 + substr(p_d, 8, 1)::int * 5 + substr(p_d, 9, 1)::int * 4 +
    substr(p_d, 10, 1)::int * 3 + substr(p_d, 11, 1)::int * 2 + substr(p_d, 12, 1)::int * 9 +
    substr(p_d, 13, 1)::int * 8 + substr(p_d, 14, 1)::int * 7 + substr(p_d, 15, 1)::int * 6 +
    substr(p_d, 16, 1)::int * 5 + substr(p_d, 17, 1)::int * 4 + substr(p_d, 18, 1)::int * 3 +
    substr(p_d, 19, 1)::int * 2 + substr(p_d, 20, 1)::int * 9 + substr(p_d, 21, 1)::int * 8 +
    substr(p_d, 22, 1)::int * 7 + substr(p_d, 23, 1)::int * 6 + substr(p_d, 24, 1)::int * 5 +
    substr(p_d, 25, 1)::int * 4 + substr(p_d, 26, 1)::int * 3 + substr(p_d, 27, 1)::int * 2 +
    substr(p_d, 28, 1)::int * 9 + substr(p_d, 29, 1)::int * 8 + substr(p_d, 30, 1)::int * 7 +
    substr(p_d, 31, 1)::int * 6 + substr(p_d, 32, 1)::int * 5 + substr(p_d, 33, 1)::int * 4 +
    substr(p_d, 34, 1)::int * 3 + substr(p_d, 35, 1)::int * 2 + substr(p_d, 36, 1)::int * 9 +
    substr(p_d, 37, 1)::int * 8 + substr(p_d, 38, 1)::int * 7 + substr(p_d, 39, 1)::int * 6 +
    substr(p_d, 40, 1)::int * 5 + substr(p_d, 41, 1)::int * 4 + substr(p_d, 42, 1)::int * 3 +
    substr(p_d, 43, 1)::int * 2;
  RETURN CASE WHEN s % 11 < 2 THEN '0' ELSE (11 - s % 11)::text END;
END
$$;

-- The 44-digit access key: state code, year and month of issue, issuer's CNPJ, model, series,
-- number, emission form, numeric code, check digit.
CREATE FUNCTION demo.chave_acesso(p_cuf integer, p_emissao date, p_cnpj text, p_modelo text,
                                  p_serie integer, p_numero bigint, p_forma integer, p_codigo bigint)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT d || demo.dv_chave(d)
  FROM (SELECT lpad(p_cuf::text, 2, '0') || to_char(p_emissao, 'YYMM') || lpad(p_cnpj, 14, '0')
               || lpad(p_modelo, 2, '0') || lpad(p_serie::text, 3, '0') || lpad(p_numero::text, 9, '0')
               || p_forma::text || lpad((abs(p_codigo) % 100000000)::text, 8, '0') AS d) x
$$;

-- The whole first day and the last day of a month.
CREATE FUNCTION demo.fim_mes(p_mes date) RETURNS date
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT (date_trunc('month', p_mes) + interval '1 month' - interval '1 day')::date
$$;

-- EAN-13 bar code: 12 digits and the modulus-10 check digit (weights 1 and 3 from the left).
CREATE FUNCTION demo.ean13(p_d text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT p_d || ((10 - demo.soma_ponderada(p_d, '{1,3,1,3,1,3,1,3,1,3,1,3}') % 10) % 10)::text
$$;
