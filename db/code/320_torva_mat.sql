-- Functions of schema TORVA_MAT: CNPJ check, stock on a date, average cost, last entry value and
-- the ICMS of an input document from its tax rows.
-- Stock comes from the ledger TORVA_MAT.CONTA_CORRENTE_ESTOQUE: postings of TIPO 'E' add their
-- quantity, 'S' subtract it; a posting's company is its warehouse's company.
-- Keys are integers, as their columns, so that the calls made per item or per document read
-- through the indexes (a double precision key compares as a float and scans the whole table).
-- Companies are bigint: the integer column's index serves it, and callers pass either width.
-- The float forms of earlier builds go first, or a caller could still resolve to them.
SET LOCAL client_min_messages = warning;  -- no notice for a database that never had them
DROP FUNCTION IF EXISTS torva_mat.estoque_atual(double precision, timestamp, double precision);
DROP FUNCTION IF EXISTS torva_mat.estoque_atual_almoxarifado(double precision, text, timestamp);
DROP FUNCTION IF EXISTS torva_mat.custo_medio(double precision, timestamp, double precision);
DROP FUNCTION IF EXISTS torva_mat.f_valor_ultima_entrada(double precision, timestamp);
DROP FUNCTION IF EXISTS torva_mat.f_base_icms(double precision);
DROP FUNCTION IF EXISTS torva_mat.f_valor_icms(double precision);
DROP FUNCTION IF EXISTS torva_mat.f_aliquota_icms(double precision);

-- 'S' for a valid CNPJ (14 digits, formatting ignored, not all alike, both check digits right),
-- 'N' otherwise, null or blank included.
CREATE OR REPLACE FUNCTION torva_mat.cnpj(p_cnpj text) RETURNS varchar
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  d text := regexp_replace(coalesce(p_cnpj, ''), '[./\- ]', '', 'g');
  pesos int[] := ARRAY[6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2];
  s int;
  dv int;
  k int;
BEGIN
  IF d !~ '^[0-9]{14}$' OR d ~ '^(.)\1*$' THEN
    RETURN 'N';
  END IF;
  FOR k IN 1 .. 2 LOOP
    s := 0;
    FOR i IN 1 .. 11 + k LOOP
      s := s + substr(d, i, 1)::int * pesos[i + 2 - k];
    END LOOP;
    dv := CASE WHEN s % 11 < 2 THEN 0 ELSE 11 - s % 11 END;
    IF dv <> substr(d, 12 + k, 1)::int THEN
      RETURN 'N';
    END IF;
  END LOOP;
  RETURN 'S';
END
$$;

-- Stock quantity of a material in the company's warehouses at the end of the date; 0 when none.
-- Each warehouse's balance at the end of the month before (its latest row of
-- TORVA_MAT.SALDO_ESTOQUE_MES, through the key) plus the date's month's postings up to the date
-- (through the ledger's material index), not every posting ever made.
CREATE OR REPLACE FUNCTION torva_mat.estoque_atual(
  p_codigo_material bigint, p_data timestamp, p_codigo_empresa bigint) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(v.quantidade), 0)
  FROM (SELECT s.quantidade
        FROM torva_mat.almoxarifado a
        CROSS JOIN LATERAL (SELECT s.quantidade FROM torva_mat.saldo_estoque_mes s
                            WHERE s.codigo_almoxarifado = a.codigo_almoxarifado AND s.codigo_material = p_codigo_material
                              AND s.mes < CAST(date_trunc('month', p_data) AS date)
                            ORDER BY s.mes DESC LIMIT 1) s
        WHERE a.codigo_empresa = p_codigo_empresa
        UNION ALL
        SELECT CASE c.tipo WHEN 'E' THEN c.quantidade WHEN 'S' THEN -c.quantidade ELSE 0 END
        FROM torva_mat.conta_corrente_estoque c
        JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = c.codigo_almoxarifado
        WHERE c.codigo_material = p_codigo_material
          AND a.codigo_empresa = p_codigo_empresa
          AND c.data_saldo >= CAST(date_trunc('month', p_data) AS date)
          AND c.data_saldo <= CAST(p_data AS date)) v
$$;

-- Stock quantity of a material in one warehouse at the end of the date; 0 when none.
CREATE OR REPLACE FUNCTION torva_mat.estoque_atual_almoxarifado(
  p_codigo_material bigint, p_codigo_almoxarifado text, p_data timestamp) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(CASE c.tipo WHEN 'E' THEN c.quantidade WHEN 'S' THEN -c.quantidade ELSE 0 END), 0)
  FROM torva_mat.conta_corrente_estoque c
  WHERE c.codigo_material = p_codigo_material
    AND c.codigo_almoxarifado = p_codigo_almoxarifado
    AND c.data_saldo <= p_data::date
$$;

-- Moving weighted average unit cost of a material in the company up to the end of the date:
-- each entry with a unit cost averages in its quantity at that cost, an entry without cost comes
-- in at the current average, exits take quantity out at the average. An entry into empty (or
-- negative) stock starts the average anew at its cost. 0 when the material has no costed entry.
-- Postings walk by date, a day's entries before its exits, then by posting.
-- One step of that walk: {quantity, average} after a posting, from {quantity, average} before
-- it; the walk's first step starts from p_inicio (the state at the end of the month before),
-- {0, 0} when there is none.
CREATE OR REPLACE FUNCTION torva_mat.custo_medio_passo(
  p_estado numeric[], p_inicio numeric[], p_tipo varchar, p_quantidade numeric, p_valor_unitario numeric)
RETURNS numeric[]
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  q numeric := 0;
  m numeric := 0;
  n numeric := coalesce(p_quantidade, 0);
BEGIN
  IF p_estado IS NOT NULL THEN
    q := p_estado[1];
    m := p_estado[2];
  ELSIF p_inicio IS NOT NULL THEN
    q := p_inicio[1];
    m := p_inicio[2];
  END IF;
  IF p_tipo = 'E' THEN
    IF p_valor_unitario IS NOT NULL THEN
      IF q <= 0 THEN
        m := p_valor_unitario;
      ELSIF q + n > 0 THEN
        m := (q * m + n * p_valor_unitario) / (q + n);
      END IF;
    END IF;
    q := q + n;
  ELSIF p_tipo = 'S' THEN
    q := q - n;
  END IF;
  RETURN ARRAY[q, m];
END
$$;

-- The walk over postings given in its order: (state before the first, type, quantity, unit cost).
CREATE OR REPLACE AGGREGATE torva_mat.custo_medio_acumulado(numeric[], varchar, numeric, numeric) (
  SFUNC = torva_mat.custo_medio_passo, STYPE = numeric[]);

-- The cost on a date is the month row before the date's month (TORVA_MAT.CUSTO_MEDIO_MES,
-- through its key) carried through that month's postings up to the date (through the ledger's
-- material index), each as torva_mat.custo_medio_passo takes it; on a month's last day, the
-- month's own row.
CREATE OR REPLACE FUNCTION torva_mat.custo_medio(
  p_codigo_material bigint, p_data timestamp, p_codigo_empresa bigint) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  inicio date := CAST(date_trunc('month', p_data) AS date);
  q numeric := 0;
  m numeric := 0;
  r record;
BEGIN
  IF CAST(p_data AS date) = CAST(inicio + interval '1 month' - interval '1 day' AS date) THEN
    SELECT s.custo_medio INTO m FROM torva_mat.custo_medio_mes s
    WHERE s.codigo_empresa = p_codigo_empresa AND s.codigo_material = p_codigo_material AND s.mes <= inicio
    ORDER BY s.mes DESC LIMIT 1;
    RETURN round(coalesce(m, 0), 6);
  END IF;
  SELECT s.quantidade, s.custo_medio INTO q, m FROM torva_mat.custo_medio_mes s
  WHERE s.codigo_empresa = p_codigo_empresa AND s.codigo_material = p_codigo_material AND s.mes < inicio
  ORDER BY s.mes DESC LIMIT 1;
  q := coalesce(q, 0);
  m := coalesce(m, 0);
  FOR r IN
    SELECT c.tipo, coalesce(c.quantidade, 0) AS quantidade, c.valor_unitario
    FROM torva_mat.conta_corrente_estoque c
    JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = c.codigo_almoxarifado
    WHERE c.codigo_material = p_codigo_material
      AND a.codigo_empresa = p_codigo_empresa
      AND c.data_saldo >= inicio
      AND c.data_saldo <= CAST(p_data AS date)
    ORDER BY c.data_saldo, CASE c.tipo WHEN 'E' THEN 0 ELSE 1 END, c.id_conta_corrente_estoque
  LOOP
    IF r.tipo = 'E' THEN
      IF r.valor_unitario IS NOT NULL THEN
        IF q <= 0 THEN
          m := r.valor_unitario;
        ELSIF q + r.quantidade > 0 THEN
          m := (q * m + r.quantidade * r.valor_unitario) / (q + r.quantidade);
        END IF;
      END IF;
      q := q + r.quantidade;
    ELSIF r.tipo = 'S' THEN
      q := q - r.quantidade;
    END IF;
  END LOOP;
  RETURN round(m, 6);
END
$$;

-- Unit value of the last input item of the material entered up to the date (documents not
-- cancelled, by entry date and then by item); null when there is none. The item carries its
-- document's entry date (db/schema/082_data_entrada_item.sql): the material's entries are read
-- from the latest back through their index and the first one not cancelled is the answer, so a
-- call costs the same whatever the material's history.
CREATE OR REPLACE FUNCTION torva_mat.f_valor_ultima_entrada(
  p_codigo_material bigint, p_data timestamp) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(i.valor_unitario, CASE WHEN ie.quantidade <> 0 THEN round(i.total_item / ie.quantidade, 6) END)
  FROM torva_mat.item_entrada ie
  JOIN torva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = ie.sequencial_nota_entrada
  LEFT JOIN torva_nfe.item_nota i ON i.id_item_nota = ie.id_item_nota
  WHERE ie.codigo_material = p_codigo_material
    AND ie.data_entrada_nota <= p_data::date
    AND coalesce(ne.situacao, '') NOT IN ('C', 'R')
  ORDER BY ie.data_entrada_nota DESC, ie.sequencial_item_entrada DESC
  LIMIT 1
$$;

-- ICMS base, value and rate of an input document (TORVA_MAT.TRIBUTACAO_ENTRADA rows of tax 1);
-- null when it has none.
CREATE OR REPLACE FUNCTION torva_mat.f_base_icms(p_sequencial_nota_entrada bigint) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT sum(t.base_calculo) FROM torva_mat.tributacao_entrada t
  WHERE t.sequencial_nota_entrada = p_sequencial_nota_entrada AND t.codigo_tipo_imposto = 1
$$;

CREATE OR REPLACE FUNCTION torva_mat.f_valor_icms(p_sequencial_nota_entrada bigint) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT sum(t.imposto_creditado) FROM torva_mat.tributacao_entrada t
  WHERE t.sequencial_nota_entrada = p_sequencial_nota_entrada AND t.codigo_tipo_imposto = 1
$$;

-- With several rates, the rate of the largest base.
CREATE OR REPLACE FUNCTION torva_mat.f_aliquota_icms(p_sequencial_nota_entrada bigint) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT t.aliquota FROM torva_mat.tributacao_entrada t
  WHERE t.sequencial_nota_entrada = p_sequencial_nota_entrada AND t.codigo_tipo_imposto = 1
  ORDER BY t.base_calculo DESC NULLS LAST, t.aliquota DESC NULLS LAST
  LIMIT 1
$$;

GRANT EXECUTE ON FUNCTION torva_mat.cnpj(text),
  torva_mat.estoque_atual(bigint, timestamp, bigint),
  torva_mat.estoque_atual_almoxarifado(bigint, text, timestamp),
  torva_mat.custo_medio(bigint, timestamp, bigint),
  torva_mat.f_valor_ultima_entrada(bigint, timestamp),
  torva_mat.f_base_icms(bigint), torva_mat.f_valor_icms(bigint),
  torva_mat.f_aliquota_icms(bigint) TO torva_user;
