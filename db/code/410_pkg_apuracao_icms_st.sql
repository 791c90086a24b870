-- Packages PKG_APURACAO_ICMS_ST and (shared here) the previous assessment whose per-state
-- balances an assessment brings: the per-state ICMS ST rows of an assessment (one per state of
-- the participants), computed from the registration group's documents of the assessment's
-- period and the row's own adjustment items.
CREATE SCHEMA IF NOT EXISTS pkg_apuracao_icms_st;
GRANT USAGE ON SCHEMA pkg_apuracao_icms_st TO torva_user;

-- The assessment whose carried per-state credit an assessment brings: for a principal, the
-- company's principal of the month before; for a partial, the company's latest assessment (its
-- principal left out) starting from the first day of the month of the day before the partial's
-- start up to that day, so a month's first partial follows the previous month and a later
-- partial the one before it.
CREATE OR REPLACE FUNCTION pkg_apuracao_icms.apuracao_anterior(p_id bigint) RETURNS bigint
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN r.id_apuracao_icms_principal IS NULL THEN
    (SELECT a.id_apuracao_icms FROM torva_fis.apuracao_icms a
      WHERE a.codigo_empresa = t.codigo_empresa
        AND a.data_inicial = (t.data_inicial - interval '1 month')::date
        AND NOT EXISTS (SELECT 1 FROM torva_fis.relacionamento_apuracao_icms x WHERE x.id_apuracao_icms_parcial = a.id_apuracao_icms)
      ORDER BY a.id_apuracao_icms LIMIT 1)
  ELSE
    (SELECT a.id_apuracao_icms FROM torva_fis.apuracao_icms a
      WHERE a.codigo_empresa = t.codigo_empresa
        AND a.id_apuracao_icms NOT IN (t.id_apuracao_icms, r.id_apuracao_icms_principal)
        AND a.data_inicial BETWEEN date_trunc('month', t.data_inicial - 1)::date AND t.data_inicial - 1
      ORDER BY a.data_inicial DESC, a.id_apuracao_icms DESC LIMIT 1)
  END
  FROM torva_fis.apuracao_icms t
  LEFT JOIN torva_fis.relacionamento_apuracao_icms r ON r.id_apuracao_icms_parcial = t.id_apuracao_icms
  WHERE t.id_apuracao_icms = p_id
$$;

-- ICMS ST per participant state: withheld on outputs (extemporaneous documents, COD_SIT 01/07,
-- as extra-assessment), returns of ST sales, ST credited on inputs (1603/2603), the state's credit
-- carried from the previous assessment and the row's items. A row is kept for a state with
-- movement, a previous credit, items or payment data; it keeps its id, items and payment data.
CREATE OR REPLACE PROCEDURE pkg_apuracao_icms_st.apurar_icms_st(p_id_apuracao_icms bigint)
LANGUAGE plpgsql AS $$
DECLARE
  t torva_fis.apuracao_icms;
  v_anterior bigint;
  v_empresas integer[];
  r record;
  v_id bigint;
  v_mantidos bigint[] := '{}';
  v_debito numeric;
  v_credito numeric;
  v_saldo numeric;
BEGIN
  t := pkg_apuracao_icms.trava_apuracao(p_id_apuracao_icms);
  v_empresas := ARRAY(SELECT pkg_apuracao_icms.empresas(t.codigo_empresa, 1));
  v_anterior := pkg_apuracao_icms.apuracao_anterior(t.id_apuracao_icms);
  PERFORM pkg_apuracao_icms.carrega_mes(v_empresas, t.data_inicial, t.data_final);

  FOR r IN
    WITH mov AS (
      SELECT s.uf,
             sum(CASE WHEN s.cod_sit IN ('01', '07') THEN 0 ELSE s.valor_icms_st END) AS saida,
             sum(CASE WHEN s.cod_sit IN ('01', '07') THEN s.valor_icms_st ELSE 0 END) AS extra,
             0::numeric AS devolucao, 0::numeric AS entrada
        FROM pg_temp.apuracao_mes s
       WHERE s.lado = 'S'
         AND s.codigo_empresa = ANY (v_empresas)
         AND s.dia BETWEEN t.data_inicial AND t.data_final
         AND s.valor_icms_st <> 0
       GROUP BY s.uf
      UNION ALL
      SELECT n.uf, 0, 0,
             sum(n.valor_icms_st) FILTER (WHERE trunc(n.cfop) NOT IN (1603, 2603)),
             sum(n.valor_icms_st) FILTER (WHERE trunc(n.cfop) IN (1603, 2603))
        FROM pg_temp.apuracao_mes n
       WHERE n.lado = 'E'
         AND n.codigo_empresa = ANY (v_empresas)
         AND n.dia BETWEEN t.data_inicial AND t.data_final
         AND n.valor_icms_st <> 0
         AND trunc(n.cfop) IN (1410, 1411, 1414, 1415, 1660, 1661, 1662, 2410, 2411, 2414, 2415, 2660, 2661, 2662, 1603, 2603)
       GROUP BY n.uf
    ), anterior AS (
      SELECT a.uf, sum(coalesce(a.saldo_credor_transportar, 0)) AS saldo
        FROM torva_fis.apuracao_icms_st a WHERE a.id_apuracao_icms = v_anterior
       GROUP BY a.uf
    ), itens AS (
      SELECT st.uf,
             sum(i.valor) FILTER (WHERE h.tipo = 'D' AND coalesce(h.estorno, 0) = 0 AND coalesce(h.extra_apuracao, 0) = 0) AS outro_debito,
             sum(i.valor) FILTER (WHERE h.tipo = 'C' AND h.estorno = 1) AS estorno_credito,
             sum(i.valor) FILTER (WHERE h.tipo = 'C' AND coalesce(h.estorno, 0) = 0) AS outro_credito,
             sum(i.valor) FILTER (WHERE h.tipo = 'D' AND h.estorno = 1) AS estorno_debito,
             sum(i.valor) FILTER (WHERE h.tipo = 'E' AND coalesce(h.estorno, 0) = 0) AS deducao
        FROM torva_fis.apuracao_icms_st st
        JOIN torva_fis.apuracao_icms_st_item i ON i.id_apuracao_icms_st = st.id_apuracao_icms_st
        LEFT JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
       WHERE st.id_apuracao_icms = t.id_apuracao_icms
       GROUP BY st.uf
    ), pagamento AS (
      SELECT st.uf FROM torva_fis.apuracao_icms_st st
       WHERE st.id_apuracao_icms = t.id_apuracao_icms
         AND (st.data_vencimento_recolher IS NOT NULL OR nullif(trim(st.codigo_receita_efd), '') IS NOT NULL
              OR coalesce(st.id_tabela_obrigacao_icms, 0) <> 0
              OR EXISTS (SELECT 1 FROM torva_fis.apuracao_icms_st_item i WHERE i.id_apuracao_icms_st = st.id_apuracao_icms_st))
    ), estados AS (
      SELECT uf FROM mov UNION SELECT uf FROM anterior WHERE saldo > 0 UNION SELECT uf FROM pagamento
    )
    SELECT e.uf,
           coalesce((SELECT sum(m.saida) FROM mov m WHERE m.uf IS NOT DISTINCT FROM e.uf), 0) AS saida,
           coalesce((SELECT sum(m.extra) FROM mov m WHERE m.uf IS NOT DISTINCT FROM e.uf), 0) AS extra,
           coalesce((SELECT sum(m.devolucao) FROM mov m WHERE m.uf IS NOT DISTINCT FROM e.uf), 0) AS devolucao,
           coalesce((SELECT sum(m.entrada) FROM mov m WHERE m.uf IS NOT DISTINCT FROM e.uf), 0) AS entrada,
           coalesce((SELECT a.saldo FROM anterior a WHERE a.uf IS NOT DISTINCT FROM e.uf), 0) AS anterior,
           coalesce(i.outro_debito, 0) AS outro_debito, coalesce(i.estorno_credito, 0) AS estorno_credito,
           coalesce(i.outro_credito, 0) AS outro_credito, coalesce(i.estorno_debito, 0) AS estorno_debito,
           coalesce(i.deducao, 0) AS deducao
      FROM estados e LEFT JOIN itens i ON i.uf IS NOT DISTINCT FROM e.uf
     ORDER BY e.uf
  LOOP
    v_debito := r.saida + r.outro_debito + r.estorno_credito;
    v_credito := r.entrada + r.outro_credito + r.estorno_debito + r.anterior + r.devolucao;
    v_saldo := v_debito - v_credito - r.deducao;
    SELECT st.id_apuracao_icms_st INTO v_id FROM torva_fis.apuracao_icms_st st
     WHERE st.id_apuracao_icms = t.id_apuracao_icms AND st.uf IS NOT DISTINCT FROM r.uf
     ORDER BY st.id_apuracao_icms_st LIMIT 1;
    IF v_id IS NULL THEN
      INSERT INTO torva_fis.apuracao_icms_st (id_apuracao_icms, uf) VALUES (t.id_apuracao_icms, r.uf)
      RETURNING id_apuracao_icms_st INTO v_id;
    END IF;
    UPDATE torva_fis.apuracao_icms_st st SET
      valor_saida = r.saida, valor_entrada = r.entrada, saldo_credor_periodo_anterior = r.anterior,
      valor_devolucao_icms_st = r.devolucao, valor_icms_extra_apuracao_st = r.extra,
      total_debito = v_debito, outro_debito = r.outro_debito, total_credito = v_credito, outro_credito = r.outro_credito,
      estorno_credito = r.estorno_credito, estorno_debito = r.estorno_debito,
      saldo_devedor = greatest(v_debito - v_credito, 0), imposto_recolher = greatest(v_saldo, 0),
      saldo_credor_transportar = greatest(-v_saldo, 0), deducao = r.deducao
     WHERE st.id_apuracao_icms_st = v_id;
    v_mantidos := v_mantidos || v_id;
  END LOOP;
  DELETE FROM torva_fis.apuracao_icms_st st
   WHERE st.id_apuracao_icms = t.id_apuracao_icms AND st.id_apuracao_icms_st <> ALL (v_mantidos);
END
$$;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pkg_apuracao_icms_st TO torva_user;
GRANT EXECUTE ON ALL PROCEDURES IN SCHEMA pkg_apuracao_icms_st TO torva_user;
