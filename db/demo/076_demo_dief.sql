-- Demo data generator: what the DIEF of the Pará company reads besides its documents. Each month
-- books the movement of the accounts mapped to the DIEF expense and stock codes (so that a month
-- of the next year has previous-year balances to declare, and its assessment asks for them once
-- such a year is there), and the month's assessment gets an annex III item as the accountant
-- types it in the DIEF window: the month's differential-rate ICMS under revenue code 1150.
CREATE FUNCTION demo.mes_dief(p_seed bigint, p_mes date) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_ini date := date_trunc('month', p_mes)::date;
  v_fim date := demo.fim_mes(p_mes);
BEGIN
  -- Expenses are debited; a stock account takes in more than it gives out, so it never goes below zero.
  INSERT INTO torva_fis.saldo_conta (codigo_conta_contabil, data, id_filial, total_debito, total_credito)
  SELECT m.codigo_conta_contabil, v_fim, NULL, d.debito,
         CASE WHEN c.grupo_contas = '01'
              THEN round(d.debito * (0.5 + 0.4 * demo.rf(p_seed, 72, m.codigo_conta_contabil, v_ini - DATE '2000-01-01')), 2)
              ELSE 0 END
  FROM (SELECT codigo_conta_contabil FROM torva_fis.despesas_contas_dief
        UNION SELECT codigo_conta_contabil FROM torva_fis.estoque_contas_dief) m
  JOIN torva_fis.conta_contabil c ON c.codigo_conta_contabil = m.codigo_conta_contabil
  JOIN torva_fis.empresa e ON e.codigo_empresa = c.codigo_empresa AND e.uf = 'PA'
  CROSS JOIN LATERAL (SELECT round(2000 + demo.rf(p_seed, 71, m.codigo_conta_contabil, v_ini - DATE '2000-01-01') * 18000, 2)
                             AS debito) d;

  UPDATE torva_fis.apuracao_icms a SET gera_dados_ano_anterior = 1
   FROM torva_fis.empresa e
  WHERE e.codigo_empresa = a.codigo_empresa AND e.uf = 'PA'
    AND a.data_inicial = v_ini AND a.tipo = 'P'
    AND EXISTS (SELECT 1 FROM torva_fis.saldo_conta s JOIN torva_fis.conta_contabil c ON c.codigo_conta_contabil = s.codigo_conta_contabil
                 WHERE c.codigo_empresa = a.codigo_empresa
                   AND s.data BETWEEN make_date(extract(year FROM v_ini)::int - 1, 1, 1) AND make_date(extract(year FROM v_ini)::int - 1, 12, 31));

  INSERT INTO torva_fis.dief_anexo_iii (id_dief_anexo_iii, id_apuracao_icms, id_dief_outras_obrigacoes, valor,
                                        ressarcimento, valor_total)
  SELECT nextval('torva_fis.sq_dief_anexo_iii'), a.id_apuracao_icms, o.id_dief_outras_obrigacoes, d.valor, 0, d.valor
  FROM torva_fis.apuracao_icms a
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa AND e.uf = 'PA'
  JOIN torva_fis.dief_outras_obrigacoes o ON o.codigo = 1150
  CROSS JOIN LATERAL (SELECT round(150 + demo.rf(p_seed, 73, a.codigo_empresa, v_ini - DATE '2000-01-01') * 850, 2) AS valor) d
  WHERE a.data_inicial = v_ini AND a.tipo = 'P';
END
$$;
