-- Stock balances from the ledger TORVA_MAT.CONTA_CORRENTE_ESTOQUE (see torva_mat.estoque_atual).
CREATE SCHEMA IF NOT EXISTS pkg_saldo_estoque;
GRANT USAGE ON SCHEMA pkg_saldo_estoque TO torva_user;

-- Quantity and weight in stock at the end of the date, one row per warehouse and material that
-- has either; a null company, warehouse or material takes all of them. No rows without a date.
CREATE OR REPLACE FUNCTION pkg_saldo_estoque.ppl_saldo_estoque_atual(
  p_codigo_empresa double precision, p_codigo_almoxarifado text, p_codigo_material double precision,
  p_data timestamp)
RETURNS TABLE (codigo_empresa integer, codigo_almoxarifado varchar, codigo_material bigint,
               quantidade numeric, peso numeric)
LANGUAGE sql STABLE AS $$
  SELECT a.codigo_empresa, c.codigo_almoxarifado, c.codigo_material,
         sum(CASE c.tipo WHEN 'E' THEN coalesce(c.quantidade, 0) WHEN 'S' THEN -coalesce(c.quantidade, 0) ELSE 0 END),
         sum(CASE c.tipo WHEN 'E' THEN coalesce(c.peso, 0) WHEN 'S' THEN -coalesce(c.peso, 0) ELSE 0 END)
  FROM torva_mat.conta_corrente_estoque c
  JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = c.codigo_almoxarifado
  WHERE (p_codigo_empresa IS NULL OR a.codigo_empresa = p_codigo_empresa)
    AND (p_codigo_almoxarifado IS NULL OR c.codigo_almoxarifado = p_codigo_almoxarifado)
    AND (p_codigo_material IS NULL OR c.codigo_material = p_codigo_material)
    AND c.data_saldo <= p_data::date
  GROUP BY a.codigo_empresa, c.codigo_almoxarifado, c.codigo_material
  HAVING sum(CASE c.tipo WHEN 'E' THEN coalesce(c.quantidade, 0) WHEN 'S' THEN -coalesce(c.quantidade, 0) ELSE 0 END) <> 0
      OR sum(CASE c.tipo WHEN 'E' THEN coalesce(c.peso, 0) WHEN 'S' THEN -coalesce(c.peso, 0) ELSE 0 END) <> 0
  ORDER BY a.codigo_empresa, c.codigo_almoxarifado, c.codigo_material
$$;

-- The month rows of TORVA_MAT.SALDO_ESTOQUE_MES moved by the net postings given per warehouse,
-- material and month: a month without its row gets one with the balance of the latest row
-- before it, and every row of that month and later takes the movement. One writer per warehouse
-- and material at a time, so a row copied from the month before misses no concurrent posting.
CREATE OR REPLACE FUNCTION pkg_saldo_estoque.aplica_saldo_mes(
  p_almoxarifado varchar[], p_material bigint[], p_mes date[], p_quantidade numeric[], p_peso numeric[])
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  PERFORM pg_advisory_xact_lock(hashtext('torva_mat.saldo_estoque_mes'), hashtext(d.a || '|' || d.m::text))
  FROM (SELECT DISTINCT a, m FROM unnest(p_almoxarifado, p_material) x(a, m) ORDER BY 1, 2) d;
  INSERT INTO torva_mat.saldo_estoque_mes (codigo_almoxarifado, codigo_material, mes, quantidade, peso)
  SELECT d.a, d.m, d.mes, coalesce(ant.quantidade, 0), coalesce(ant.peso, 0)
  FROM (SELECT DISTINCT a, m, mes FROM unnest(p_almoxarifado, p_material, p_mes) x(a, m, mes)) d
  LEFT JOIN LATERAL (SELECT s.quantidade, s.peso FROM torva_mat.saldo_estoque_mes s
                     WHERE s.codigo_almoxarifado = d.a AND s.codigo_material = d.m AND s.mes < d.mes
                     ORDER BY s.mes DESC LIMIT 1) ant ON true
  ON CONFLICT DO NOTHING;
  UPDATE torva_mat.saldo_estoque_mes s
  SET quantidade = s.quantidade + v.quantidade, peso = s.peso + v.peso
  FROM (SELECT s2.codigo_almoxarifado, s2.codigo_material, s2.mes, sum(d.q) AS quantidade, sum(d.p) AS peso
        FROM unnest(p_almoxarifado, p_material, p_mes, p_quantidade, p_peso) d(a, m, mes, q, p)
        JOIN torva_mat.saldo_estoque_mes s2
          ON s2.codigo_almoxarifado = d.a AND s2.codigo_material = d.m AND s2.mes >= d.mes
        GROUP BY s2.codigo_almoxarifado, s2.codigo_material, s2.mes) v
  WHERE s.codigo_almoxarifado = v.codigo_almoxarifado AND s.codigo_material = v.codigo_material AND s.mes = v.mes;
END
$$;

-- The ledger's statements keep the month rows: what they insert counts in, what they delete
-- counts out, an update both. A posting without warehouse, material or date is in no balance.
CREATE OR REPLACE FUNCTION pkg_saldo_estoque.acumula_saldo_mes() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  a varchar[]; m bigint[]; ms date[]; q numeric[]; p numeric[];
BEGIN
  IF TG_OP = 'INSERT' THEN
    SELECT array_agg(x.codigo_almoxarifado), array_agg(x.codigo_material), array_agg(x.mes), array_agg(x.q), array_agg(x.p)
    INTO a, m, ms, q, p
    FROM (SELECT c.codigo_almoxarifado, c.codigo_material, CAST(date_trunc('month', CAST(c.data_saldo AS timestamp)) AS date) AS mes,
                 sum(CASE c.tipo WHEN 'E' THEN coalesce(c.quantidade, 0) WHEN 'S' THEN -coalesce(c.quantidade, 0) ELSE 0 END) AS q,
                 sum(CASE c.tipo WHEN 'E' THEN coalesce(c.peso, 0) WHEN 'S' THEN -coalesce(c.peso, 0) ELSE 0 END) AS p
          FROM novas c
          WHERE c.codigo_almoxarifado IS NOT NULL AND c.codigo_material IS NOT NULL AND c.data_saldo IS NOT NULL
          GROUP BY 1, 2, 3) x;
  ELSIF TG_OP = 'DELETE' THEN
    SELECT array_agg(x.codigo_almoxarifado), array_agg(x.codigo_material), array_agg(x.mes), array_agg(x.q), array_agg(x.p)
    INTO a, m, ms, q, p
    FROM (SELECT c.codigo_almoxarifado, c.codigo_material, CAST(date_trunc('month', CAST(c.data_saldo AS timestamp)) AS date) AS mes,
                 -sum(CASE c.tipo WHEN 'E' THEN coalesce(c.quantidade, 0) WHEN 'S' THEN -coalesce(c.quantidade, 0) ELSE 0 END) AS q,
                 -sum(CASE c.tipo WHEN 'E' THEN coalesce(c.peso, 0) WHEN 'S' THEN -coalesce(c.peso, 0) ELSE 0 END) AS p
          FROM antigas c
          WHERE c.codigo_almoxarifado IS NOT NULL AND c.codigo_material IS NOT NULL AND c.data_saldo IS NOT NULL
          GROUP BY 1, 2, 3) x;
  ELSE
    SELECT array_agg(x.codigo_almoxarifado), array_agg(x.codigo_material), array_agg(x.mes), array_agg(x.q), array_agg(x.p)
    INTO a, m, ms, q, p
    FROM (SELECT c.codigo_almoxarifado, c.codigo_material, CAST(date_trunc('month', CAST(c.data_saldo AS timestamp)) AS date) AS mes,
                 sum(c.sinal * CASE c.tipo WHEN 'E' THEN coalesce(c.quantidade, 0) WHEN 'S' THEN -coalesce(c.quantidade, 0) ELSE 0 END) AS q,
                 sum(c.sinal * CASE c.tipo WHEN 'E' THEN coalesce(c.peso, 0) WHEN 'S' THEN -coalesce(c.peso, 0) ELSE 0 END) AS p
          FROM (SELECT n.*, 1 AS sinal FROM novas n UNION ALL SELECT o.*, -1 FROM antigas o) c
          WHERE c.codigo_almoxarifado IS NOT NULL AND c.codigo_material IS NOT NULL AND c.data_saldo IS NOT NULL
          GROUP BY 1, 2, 3) x;
  END IF;
  IF a IS NOT NULL THEN
    PERFORM pkg_saldo_estoque.aplica_saldo_mes(a, m, ms, q, p);
  END IF;
  RETURN NULL;
END
$$;

CREATE OR REPLACE TRIGGER saldo_mes_inclusao AFTER INSERT ON torva_mat.conta_corrente_estoque
  REFERENCING NEW TABLE AS novas FOR EACH STATEMENT EXECUTE FUNCTION pkg_saldo_estoque.acumula_saldo_mes();
CREATE OR REPLACE TRIGGER saldo_mes_exclusao AFTER DELETE ON torva_mat.conta_corrente_estoque
  REFERENCING OLD TABLE AS antigas FOR EACH STATEMENT EXECUTE FUNCTION pkg_saldo_estoque.acumula_saldo_mes();
CREATE OR REPLACE TRIGGER saldo_mes_alteracao AFTER UPDATE ON torva_mat.conta_corrente_estoque
  REFERENCING OLD TABLE AS antigas NEW TABLE AS novas FOR EACH STATEMENT EXECUTE FUNCTION pkg_saldo_estoque.acumula_saldo_mes();

-- A ledger stored before the month rows existed (or emptied without its triggers, as TRUNCATE
-- does) gets them rebuilt once from its postings.
DO $$
BEGIN
  IF (SELECT count(*) FROM torva_mat.saldo_estoque_mes) = 0
     AND EXISTS (SELECT 1 FROM torva_mat.conta_corrente_estoque) THEN
    INSERT INTO torva_mat.saldo_estoque_mes (codigo_almoxarifado, codigo_material, mes, quantidade, peso)
    SELECT x.codigo_almoxarifado, x.codigo_material, x.mes,
           sum(x.q) OVER w, sum(x.p) OVER w
    FROM (SELECT c.codigo_almoxarifado, c.codigo_material, CAST(date_trunc('month', CAST(c.data_saldo AS timestamp)) AS date) AS mes,
                 sum(CASE c.tipo WHEN 'E' THEN coalesce(c.quantidade, 0) WHEN 'S' THEN -coalesce(c.quantidade, 0) ELSE 0 END) AS q,
                 sum(CASE c.tipo WHEN 'E' THEN coalesce(c.peso, 0) WHEN 'S' THEN -coalesce(c.peso, 0) ELSE 0 END) AS p
          FROM torva_mat.conta_corrente_estoque c
          WHERE c.codigo_almoxarifado IS NOT NULL AND c.codigo_material IS NOT NULL AND c.data_saldo IS NOT NULL
          GROUP BY 1, 2, 3) x
    WINDOW w AS (PARTITION BY x.codigo_almoxarifado, x.codigo_material ORDER BY x.mes);
  END IF;
END
$$;

-- The rows of TORVA_MAT.CUSTO_MEDIO_MES of the companies and materials given walked again from
-- the month given on (the earliest month per pair counts): the rows of those months go, and the
-- pair's postings from that month on walk from the latest row before it, leaving the state at
-- the end of each month with postings. A back-dated posting changes every later month's average,
-- so the walk goes to the ledger's end; one writer per company and material at a time.
CREATE OR REPLACE FUNCTION pkg_saldo_estoque.refaz_custo_medio_mes(
  p_empresa integer[], p_material bigint[], p_mes date[])
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  PERFORM pg_advisory_xact_lock(hashtext('torva_mat.custo_medio_mes'), hashtext(d.e::text || '|' || d.m::text))
  FROM (SELECT DISTINCT e, m FROM unnest(p_empresa, p_material) x(e, m) WHERE e IS NOT NULL AND m IS NOT NULL ORDER BY 1, 2) d;
  DELETE FROM torva_mat.custo_medio_mes s
  USING (SELECT e, m, min(mes) AS mes FROM unnest(p_empresa, p_material, p_mes) x(e, m, mes) GROUP BY 1, 2) d
  WHERE s.codigo_empresa = d.e AND s.codigo_material = d.m AND s.mes >= d.mes;
  INSERT INTO torva_mat.custo_medio_mes (codigo_empresa, codigo_material, mes, quantidade, custo_medio)
  SELECT DISTINCT ON (x.e, x.m, x.mes) x.e, x.m, x.mes, x.estado[1], x.estado[2]
  FROM (SELECT d.e, d.m, CAST(date_trunc('month', CAST(c.data_saldo AS timestamp)) AS date) AS mes,
               c.data_saldo, CASE c.tipo WHEN 'E' THEN 0 ELSE 1 END AS ordem, c.id_conta_corrente_estoque AS id,
               torva_mat.custo_medio_acumulado(ini.estado, c.tipo, c.quantidade, c.valor_unitario)
                 OVER (PARTITION BY d.e, d.m
                       ORDER BY c.data_saldo, CASE c.tipo WHEN 'E' THEN 0 ELSE 1 END, c.id_conta_corrente_estoque) AS estado
        FROM (SELECT e, m, min(mes) AS mes FROM unnest(p_empresa, p_material, p_mes) x(e, m, mes)
              WHERE e IS NOT NULL AND m IS NOT NULL AND mes IS NOT NULL GROUP BY 1, 2) d
        LEFT JOIN LATERAL (SELECT ARRAY[s.quantidade, s.custo_medio] AS estado FROM torva_mat.custo_medio_mes s
                           WHERE s.codigo_empresa = d.e AND s.codigo_material = d.m AND s.mes < d.mes
                           ORDER BY s.mes DESC LIMIT 1) ini ON true
        JOIN torva_mat.conta_corrente_estoque c ON c.codigo_material = d.m AND c.data_saldo >= d.mes
        JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = c.codigo_almoxarifado AND a.codigo_empresa = d.e) x
  ORDER BY x.e, x.m, x.mes, x.data_saldo DESC, x.ordem DESC, x.id DESC;
END
$$;

-- The ledger's statements walk again the companies and materials of what they insert, delete or
-- change, from the earliest month they touch; a posting's company is its warehouse's.
CREATE OR REPLACE FUNCTION pkg_saldo_estoque.acumula_custo_medio_mes() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  e integer[]; m bigint[]; ms date[];
BEGIN
  IF TG_OP = 'INSERT' THEN
    SELECT array_agg(x.codigo_empresa), array_agg(x.codigo_material), array_agg(x.mes) INTO e, m, ms
    FROM (SELECT a.codigo_empresa, c.codigo_material, CAST(date_trunc('month', CAST(min(c.data_saldo) AS timestamp)) AS date) AS mes
          FROM novas c JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = c.codigo_almoxarifado
          WHERE a.codigo_empresa IS NOT NULL AND c.codigo_material IS NOT NULL AND c.data_saldo IS NOT NULL
          GROUP BY 1, 2) x;
  ELSIF TG_OP = 'DELETE' THEN
    SELECT array_agg(x.codigo_empresa), array_agg(x.codigo_material), array_agg(x.mes) INTO e, m, ms
    FROM (SELECT a.codigo_empresa, c.codigo_material, CAST(date_trunc('month', CAST(min(c.data_saldo) AS timestamp)) AS date) AS mes
          FROM antigas c JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = c.codigo_almoxarifado
          WHERE a.codigo_empresa IS NOT NULL AND c.codigo_material IS NOT NULL AND c.data_saldo IS NOT NULL
          GROUP BY 1, 2) x;
  ELSE
    SELECT array_agg(x.codigo_empresa), array_agg(x.codigo_material), array_agg(x.mes) INTO e, m, ms
    FROM (SELECT a.codigo_empresa, c.codigo_material, CAST(date_trunc('month', CAST(min(c.data_saldo) AS timestamp)) AS date) AS mes
          FROM (SELECT n.codigo_almoxarifado, n.codigo_material, n.data_saldo FROM novas n
                UNION ALL SELECT o.codigo_almoxarifado, o.codigo_material, o.data_saldo FROM antigas o) c
          JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = c.codigo_almoxarifado
          WHERE a.codigo_empresa IS NOT NULL AND c.codigo_material IS NOT NULL AND c.data_saldo IS NOT NULL
          GROUP BY 1, 2) x;
  END IF;
  IF e IS NOT NULL THEN
    PERFORM pkg_saldo_estoque.refaz_custo_medio_mes(e, m, ms);
  END IF;
  RETURN NULL;
END
$$;

CREATE OR REPLACE TRIGGER custo_medio_mes_inclusao AFTER INSERT ON torva_mat.conta_corrente_estoque
  REFERENCING NEW TABLE AS novas FOR EACH STATEMENT EXECUTE FUNCTION pkg_saldo_estoque.acumula_custo_medio_mes();
CREATE OR REPLACE TRIGGER custo_medio_mes_exclusao AFTER DELETE ON torva_mat.conta_corrente_estoque
  REFERENCING OLD TABLE AS antigas FOR EACH STATEMENT EXECUTE FUNCTION pkg_saldo_estoque.acumula_custo_medio_mes();
CREATE OR REPLACE TRIGGER custo_medio_mes_alteracao AFTER UPDATE ON torva_mat.conta_corrente_estoque
  REFERENCING OLD TABLE AS antigas NEW TABLE AS novas FOR EACH STATEMENT EXECUTE FUNCTION pkg_saldo_estoque.acumula_custo_medio_mes();

-- A warehouse that changes company (or code, or comes or goes while the ledger holds postings
-- under its code) moves its postings between companies: the companies before and after walk
-- again every material posted in it, from its first posting.
CREATE OR REPLACE FUNCTION pkg_saldo_estoque.almoxarifado_custo_medio_mes() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  w varchar[]; we integer[];
  e integer[]; m bigint[]; ms date[];
BEGIN
  IF TG_OP = 'INSERT' THEN
    SELECT array_agg(n.codigo_almoxarifado), array_agg(n.codigo_empresa) INTO w, we FROM novas n;
  ELSIF TG_OP = 'DELETE' THEN
    SELECT array_agg(o.codigo_almoxarifado), array_agg(o.codigo_empresa) INTO w, we FROM antigas o;
  ELSE
    SELECT array_agg(x.codigo_almoxarifado), array_agg(x.codigo_empresa) INTO w, we
    FROM ((SELECT n.codigo_almoxarifado, n.codigo_empresa FROM novas n
           UNION SELECT o.codigo_almoxarifado, o.codigo_empresa FROM antigas o)
          EXCEPT
          (SELECT n.codigo_almoxarifado, n.codigo_empresa FROM novas n
           INTERSECT SELECT o.codigo_almoxarifado, o.codigo_empresa FROM antigas o)) x;
  END IF;
  SELECT array_agg(x.codigo_empresa), array_agg(x.codigo_material), array_agg(x.mes) INTO e, m, ms
  FROM (SELECT d.codigo_empresa, c.codigo_material, CAST(date_trunc('month', CAST(min(c.data_saldo) AS timestamp)) AS date) AS mes
        FROM unnest(w, we) d(codigo_almoxarifado, codigo_empresa)
        JOIN torva_mat.conta_corrente_estoque c ON c.codigo_almoxarifado = d.codigo_almoxarifado
        WHERE d.codigo_empresa IS NOT NULL AND c.codigo_material IS NOT NULL AND c.data_saldo IS NOT NULL
        GROUP BY 1, 2) x;
  IF e IS NOT NULL THEN
    PERFORM pkg_saldo_estoque.refaz_custo_medio_mes(e, m, ms);
  END IF;
  RETURN NULL;
END
$$;

CREATE OR REPLACE TRIGGER custo_medio_mes_inclusao AFTER INSERT ON torva_mat.almoxarifado
  REFERENCING NEW TABLE AS novas FOR EACH STATEMENT EXECUTE FUNCTION pkg_saldo_estoque.almoxarifado_custo_medio_mes();
CREATE OR REPLACE TRIGGER custo_medio_mes_exclusao AFTER DELETE ON torva_mat.almoxarifado
  REFERENCING OLD TABLE AS antigas FOR EACH STATEMENT EXECUTE FUNCTION pkg_saldo_estoque.almoxarifado_custo_medio_mes();
CREATE OR REPLACE TRIGGER custo_medio_mes_alteracao AFTER UPDATE ON torva_mat.almoxarifado
  REFERENCING OLD TABLE AS antigas NEW TABLE AS novas FOR EACH STATEMENT EXECUTE FUNCTION pkg_saldo_estoque.almoxarifado_custo_medio_mes();

-- A ledger emptied at once (TRUNCATE fires none of the triggers above) takes its month rows
-- with it; warehouses emptied at once leave no posting in any company.
CREATE OR REPLACE FUNCTION pkg_saldo_estoque.esvazia_meses() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF TG_TABLE_NAME = 'conta_corrente_estoque' THEN
    DELETE FROM torva_mat.saldo_estoque_mes;
  END IF;
  DELETE FROM torva_mat.custo_medio_mes;
  RETURN NULL;
END
$$;

CREATE OR REPLACE TRIGGER meses_esvaziamento AFTER TRUNCATE ON torva_mat.conta_corrente_estoque
  FOR EACH STATEMENT EXECUTE FUNCTION pkg_saldo_estoque.esvazia_meses();
CREATE OR REPLACE TRIGGER meses_esvaziamento AFTER TRUNCATE ON torva_mat.almoxarifado
  FOR EACH STATEMENT EXECUTE FUNCTION pkg_saldo_estoque.esvazia_meses();

-- A ledger stored before the month rows existed gets its averages walked once from its first
-- postings.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM torva_mat.custo_medio_mes)
     AND EXISTS (SELECT 1 FROM torva_mat.conta_corrente_estoque) THEN
    PERFORM pkg_saldo_estoque.refaz_custo_medio_mes(array_agg(x.codigo_empresa), array_agg(x.codigo_material), array_agg(x.mes))
    FROM (SELECT a.codigo_empresa, c.codigo_material, CAST(date_trunc('month', CAST(min(c.data_saldo) AS timestamp)) AS date) AS mes
          FROM torva_mat.conta_corrente_estoque c JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = c.codigo_almoxarifado
          WHERE a.codigo_empresa IS NOT NULL AND c.codigo_material IS NOT NULL AND c.data_saldo IS NOT NULL
          GROUP BY 1, 2) x
    HAVING count(*) > 0;
  END IF;
END
$$;

-- Quantity and weight of a warehouse and material at the end of the date: the balance at the end
-- of the month before (its latest month row, through the key) plus the date's month's postings up
-- to the date (through the ledger's material index). 0 and 0 when there are none. The postings
-- are summed by kind straight from the index, inputs less outputs (a month's postings are many).
CREATE OR REPLACE FUNCTION pkg_saldo_estoque.saldo_na_data(p_codigo_almoxarifado varchar, p_codigo_material bigint, p_data date)
RETURNS TABLE (quantidade numeric, peso numeric)
LANGUAGE sql STABLE AS $$
  SELECT coalesce(s.quantidade, 0) + m.quantidade, coalesce(s.peso, 0) + m.peso
  FROM (SELECT coalesce(sum(c.quantidade) FILTER (WHERE c.tipo = 'E'), 0)
               - coalesce(sum(c.quantidade) FILTER (WHERE c.tipo = 'S'), 0) AS quantidade,
               coalesce(sum(c.peso) FILTER (WHERE c.tipo = 'E'), 0)
               - coalesce(sum(c.peso) FILTER (WHERE c.tipo = 'S'), 0) AS peso
        FROM torva_mat.conta_corrente_estoque c
        WHERE c.codigo_material = p_codigo_material AND c.codigo_almoxarifado = p_codigo_almoxarifado
          AND c.data_saldo >= CAST(date_trunc('month', CAST(p_data AS timestamp)) AS date) AND c.data_saldo <= p_data) m
  LEFT JOIN LATERAL (SELECT s.quantidade, s.peso FROM torva_mat.saldo_estoque_mes s
                     WHERE s.codigo_almoxarifado = p_codigo_almoxarifado AND s.codigo_material = p_codigo_material
                       AND s.mes < CAST(date_trunc('month', CAST(p_data AS timestamp)) AS date)
                     ORDER BY s.mes DESC LIMIT 1) s ON true
$$;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pkg_saldo_estoque TO torva_user;
