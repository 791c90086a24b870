-- Package PKG_APURACAO_DIFAL: the per-state rate-differential ('D') and poverty-fund ('F') rows of
-- an assessment. Sales to final consumers of other states debit the destination's share and its
-- poverty fund to the participant's state, and in 2016-2018 the sender's share to the company's
-- own state; returns of those sales credit them back. Balances as for ICMS ST: never a negative
-- tax to pay, the excess carried as credit to the next assessment.
CREATE SCHEMA IF NOT EXISTS pkg_apuracao_difal;
GRANT USAGE ON SCHEMA pkg_apuracao_difal TO torva_user;

CREATE OR REPLACE PROCEDURE pkg_apuracao_difal.apurar_difal(p_id_apuracao_icms bigint)
LANGUAGE plpgsql AS $$
DECLARE
  t torva_fis.apuracao_icms;
  v_uf_empresa text;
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
  SELECT e.uf INTO v_uf_empresa FROM torva_fis.empresa e WHERE e.codigo_empresa = t.codigo_empresa;
  v_anterior := pkg_apuracao_icms.apuracao_anterior(t.id_apuracao_icms);
  PERFORM pkg_apuracao_icms.carrega_mes(v_empresas, t.data_inicial, t.data_final);

  FOR r IN
    WITH linha AS (
      SELECT s.lado, s.uf, s.dia, s.valor_icms_inter_destino_total AS destino,
             s.valor_icms_inter_rem_total AS remetente, s.valor_combate_pobreza_total AS fcp
        FROM pg_temp.apuracao_mes s
       WHERE s.lado = 'S'
         AND s.codigo_empresa = ANY (v_empresas)
         AND s.dia BETWEEN t.data_inicial AND t.data_final
         AND (s.valor_icms_inter_destino_total <> 0 OR s.valor_icms_inter_rem_total <> 0 OR s.valor_combate_pobreza_total <> 0)
      UNION ALL
      SELECT n.lado, n.uf, n.dia, n.valor_icms_inter_destino_total, n.valor_icms_inter_rem_total,
             n.valor_combate_pobreza_total
        FROM pg_temp.apuracao_mes n
       WHERE n.lado = 'E'
         AND n.codigo_empresa = ANY (v_empresas)
         AND n.dia BETWEEN t.data_inicial AND t.data_final
         AND trunc(n.cfop) IN (1201, 1202, 1203, 1204, 1410, 1411, 2201, 2202, 2203, 2204, 2410, 2411, 3201, 3202)
         AND (n.valor_icms_inter_destino_total <> 0 OR n.valor_icms_inter_rem_total <> 0 OR n.valor_combate_pobreza_total <> 0)
    ), mov AS (
      SELECT l.uf, 'D'::varchar(1) AS origem,
             sum(coalesce(l.destino, 0)) FILTER (WHERE l.lado = 'S') AS saida,
             sum(coalesce(l.destino, 0)) FILTER (WHERE l.lado = 'E') AS entrada
        FROM linha l GROUP BY l.uf
      UNION ALL
      SELECT v_uf_empresa, 'D',
             sum(coalesce(l.remetente, 0)) FILTER (WHERE l.lado = 'S'),
             sum(coalesce(l.remetente, 0)) FILTER (WHERE l.lado = 'E')
        FROM linha l WHERE extract(year FROM l.dia) BETWEEN 2016 AND 2018 AND coalesce(l.remetente, 0) <> 0
      UNION ALL
      SELECT l.uf, 'F',
             sum(coalesce(l.fcp, 0)) FILTER (WHERE l.lado = 'S'),
             sum(coalesce(l.fcp, 0)) FILTER (WHERE l.lado = 'E')
        FROM linha l WHERE coalesce(l.fcp, 0) <> 0 GROUP BY l.uf
    ), movimento AS (
      SELECT m.uf, m.origem, coalesce(sum(m.saida), 0) AS saida, coalesce(sum(m.entrada), 0) AS entrada
        FROM mov m GROUP BY m.uf, m.origem
      HAVING coalesce(sum(m.saida), 0) <> 0 OR coalesce(sum(m.entrada), 0) <> 0
    ), anterior AS (
      SELECT a.uf, a.origem, sum(coalesce(a.saldo_credor_transportar, 0)) AS saldo
        FROM torva_fis.apuracao_difal a WHERE a.id_apuracao_icms = v_anterior
       GROUP BY a.uf, a.origem
    ), itens AS (
      SELECT d.uf, d.origem,
             sum(i.valor) FILTER (WHERE h.tipo = 'D' AND coalesce(h.estorno, 0) = 0) AS outro_debito,
             sum(i.valor) FILTER (WHERE h.tipo = 'C' AND h.estorno = 1) AS estorno_credito,
             sum(i.valor) FILTER (WHERE h.tipo = 'C' AND coalesce(h.estorno, 0) = 0) AS outro_credito,
             sum(i.valor) FILTER (WHERE h.tipo = 'D' AND h.estorno = 1) AS estorno_debito,
             sum(i.valor) FILTER (WHERE h.tipo = 'E' AND coalesce(h.estorno, 0) = 0) AS deducao
        FROM torva_fis.apuracao_difal d
        JOIN torva_fis.apuracao_difal_item i ON i.id_apuracao_difal = d.id_apuracao_difal
        LEFT JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
       WHERE d.id_apuracao_icms = t.id_apuracao_icms
       GROUP BY d.uf, d.origem
    ), pagamento AS (
      SELECT d.uf, d.origem FROM torva_fis.apuracao_difal d
       WHERE d.id_apuracao_icms = t.id_apuracao_icms
         AND (d.data_vencimento_recolher IS NOT NULL OR nullif(trim(d.codigo_receita_efd), '') IS NOT NULL
              OR coalesce(d.id_tabela_obrigacao_icms, 0) <> 0
              OR EXISTS (SELECT 1 FROM torva_fis.apuracao_difal_item i WHERE i.id_apuracao_difal = d.id_apuracao_difal))
    ), estados AS (
      SELECT uf, origem FROM movimento
      UNION SELECT uf, origem FROM anterior WHERE saldo > 0
      UNION SELECT uf, origem FROM pagamento
    )
    SELECT e.uf, e.origem, coalesce(m.saida, 0) AS saida, coalesce(m.entrada, 0) AS entrada,
           coalesce(a.saldo, 0) AS anterior,
           coalesce(i.outro_debito, 0) AS outro_debito, coalesce(i.estorno_credito, 0) AS estorno_credito,
           coalesce(i.outro_credito, 0) AS outro_credito, coalesce(i.estorno_debito, 0) AS estorno_debito,
           coalesce(i.deducao, 0) AS deducao
      FROM estados e
      LEFT JOIN movimento m ON m.uf IS NOT DISTINCT FROM e.uf AND m.origem = e.origem
      LEFT JOIN anterior a ON a.uf IS NOT DISTINCT FROM e.uf AND a.origem = e.origem
      LEFT JOIN itens i ON i.uf IS NOT DISTINCT FROM e.uf AND i.origem = e.origem
     ORDER BY e.uf, e.origem
  LOOP
    v_debito := r.saida + r.outro_debito + r.estorno_credito;
    v_credito := r.entrada + r.outro_credito + r.estorno_debito + r.anterior;
    v_saldo := v_debito - v_credito - r.deducao;
    SELECT d.id_apuracao_difal INTO v_id FROM torva_fis.apuracao_difal d
     WHERE d.id_apuracao_icms = t.id_apuracao_icms AND d.uf IS NOT DISTINCT FROM r.uf AND d.origem = r.origem
     ORDER BY d.id_apuracao_difal LIMIT 1;
    IF v_id IS NULL THEN
      INSERT INTO torva_fis.apuracao_difal (id_apuracao_icms, uf, origem) VALUES (t.id_apuracao_icms, r.uf, r.origem)
      RETURNING id_apuracao_difal INTO v_id;
    END IF;
    UPDATE torva_fis.apuracao_difal d SET
      valor_saida_difal = CASE WHEN r.origem = 'D' THEN r.saida ELSE 0 END,
      valor_entrada_difal = CASE WHEN r.origem = 'D' THEN r.entrada ELSE 0 END,
      valor_saida_fcp = CASE WHEN r.origem = 'F' THEN r.saida ELSE 0 END,
      valor_entrada_fcp = CASE WHEN r.origem = 'F' THEN r.entrada ELSE 0 END,
      saldo_credor_periodo_anterior = r.anterior, valor_devolucao_difal = 0,
      total_debito = v_debito, outro_debito = r.outro_debito, total_credito = v_credito, outro_credito = r.outro_credito,
      estorno_credito = r.estorno_credito, estorno_debito = r.estorno_debito,
      saldo_devedor = greatest(v_debito - v_credito, 0), imposto_recolher = greatest(v_saldo, 0),
      saldo_credor_transportar = greatest(-v_saldo, 0), deducao = r.deducao
     WHERE d.id_apuracao_difal = v_id;
    v_mantidos := v_mantidos || v_id;
  END LOOP;
  DELETE FROM torva_fis.apuracao_difal d
   WHERE d.id_apuracao_icms = t.id_apuracao_icms AND d.id_apuracao_difal <> ALL (v_mantidos);
END
$$;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pkg_apuracao_difal TO torva_user;
GRANT EXECUTE ON ALL PROCEDURES IN SCHEMA pkg_apuracao_difal TO torva_user;
