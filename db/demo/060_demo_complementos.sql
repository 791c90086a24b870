-- Demo data generator: what hangs on the month's documents outside the invoice tables
-- (coupons and Z reductions, CT-e and freight data, exports, bills, voided numbers, CIAP, stock,
-- production, the inventory) and the month's open assessments.

CREATE FUNCTION demo.mes_complementos(p_seed bigint, p_mes date) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_ini date := date_trunc('month', p_mes)::date;
  v_fim date := demo.fim_mes(p_mes);
  v_mes bigint := extract(year FROM p_mes)::int * 12 + extract(month FROM p_mes)::int;
  v_base numeric;
BEGIN
  -- Consumer notes and SAT coupons: the coupon of the point of sale, paid by card four times in ten.
  INSERT INTO torva_pdv.cupom (id_cupom, sequencial_pdv, situacao, tipo_emissao_nfce, data_emissao, codigo_empresa)
  SELECT d.id_nota_fiscal, d.sequencial_pdv, CASE WHEN d.situacao = 'C' THEN 'C' ELSE 'A' END,
         CASE WHEN d.tipo = 'NFCE' AND demo.rf(p_seed, 190, v_mes, d.n) < 0.02 THEN 1 ELSE 0 END,
         d.data_emissao + make_interval(hours => 8 + demo.ri(p_seed, 191, v_mes, d.n, 12)::int,
                                        mins => demo.ri(p_seed, 192, v_mes, d.n, 60)::int),
         d.empresa
  FROM demo_doc d WHERE d.tipo IN ('NFCE', 'SAT');
  INSERT INTO torva_pdv.cupom_recebimento (id_cupom, id_cartao_tarifa, valor)
  SELECT d.id_nota_fiscal, 1 + demo.ri(p_seed, 193, v_mes, d.n, 6), t.valor_total
  FROM demo_doc d JOIN demo_tot t ON t.n = d.n
  WHERE d.tipo IN ('NFCE', 'SAT') AND d.situacao = 'A' AND demo.rf(p_seed, 194, v_mes, d.n) < 0.4;

  -- Z reductions: one per fiscal printer and day with coupons, with its totalisers.
  CREATE TEMP TABLE demo_z ON COMMIT DROP AS
  SELECT d.sequencial_pdv, d.empresa, d.data_emissao AS dia, max(d.numero) + 1 AS coo, sum(t.valor_total) AS bruto,
         dense_rank() OVER (PARTITION BY d.sequencial_pdv ORDER BY d.data_emissao) AS ordem
  FROM demo_doc d JOIN demo_tot t ON t.n = d.n
  WHERE d.tipo = 'ECF'
  GROUP BY d.sequencial_pdv, d.empresa, d.data_emissao;
  ALTER TABLE demo_z ADD COLUMN id_reducao_z bigint, ADD COLUMN crz numeric, ADD COLUMN gt numeric;
  UPDATE demo_z z SET id_reducao_z = x.id, crz = x.crz, gt = x.gt
  FROM (SELECT z2.sequencial_pdv, z2.dia,
               r.id + row_number() OVER (ORDER BY z2.sequencial_pdv, z2.dia) AS id,
               c.ultimo + z2.ordem AS crz,
               g.ultimo + sum(z2.bruto) OVER (PARTITION BY z2.sequencial_pdv ORDER BY z2.dia) AS gt
        FROM demo_z z2
        CROSS JOIN (SELECT demo.reserva('REDUCAO_Z', (SELECT count(*) FROM demo_z), 0) AS id) r
        JOIN (SELECT sequencial_pdv, demo.reserva('CRZ/' || sequencial_pdv, count(*), 0) AS ultimo FROM demo_z GROUP BY sequencial_pdv) c
          ON c.sequencial_pdv = z2.sequencial_pdv
        JOIN (SELECT sequencial_pdv, demo.reserva('GT/' || sequencial_pdv, sum(bruto), 150000 + sequencial_pdv * 1000) AS ultimo
              FROM demo_z GROUP BY sequencial_pdv) g ON g.sequencial_pdv = z2.sequencial_pdv) x
  WHERE x.sequencial_pdv = z.sequencial_pdv AND x.dia = z.dia;
  INSERT INTO torva_fis.reducao_z (id_reducao_z, sequencial_pdv, codigo_empresa, data, contador_reinicio, contador_reducao_z,
                                   numero_coo, valor_grande_total, valor_venda_bruta)
  SELECT id_reducao_z, sequencial_pdv, empresa, dia, 1, crz, coo, gt, bruto FROM demo_z;
  INSERT INTO torva_fis.reducao_z_item (id_reducao_z, id_tipo_totalizador_ecf, valor_acumulado)
  SELECT z.id_reducao_z, tt.id_tipo_totalizador_ecf, sum(x.valor)
  FROM demo_z z
  JOIN demo_doc d ON d.tipo = 'ECF' AND d.sequencial_pdv = z.sequencial_pdv AND d.data_emissao = z.dia
  JOIN demo_item i ON i.n = d.n
  CROSS JOIN LATERAL (
    SELECT CASE WHEN d.situacao = 'C' THEN 'Can-T' WHEN i.cst_icms = 60 THEN 'F1' WHEN i.cst_icms IN (40) THEN 'I1'
                WHEN i.cst_icms = 41 THEN 'N1' ELSE '%T' || to_char(i.aliquota_icms * 100, 'FM0000') END AS codigo,
           i.total_item - i.valor_desconto AS valor
    UNION ALL
    SELECT 'DT', i.valor_desconto WHERE i.valor_desconto > 0 AND d.situacao <> 'C'
  ) x
  JOIN torva_fis.tipo_totalizador_ecf tt ON tt.codigo_totalizador LIKE x.codigo
  GROUP BY z.id_reducao_z, tt.id_tipo_totalizador_ecf;

  -- Purchases from producers on the company's own entry note: the settlement refers to the
  -- producer's paper note (C113).
  CREATE TEMP TABLE demo_acerto ON COMMIT DROP AS
  SELECT d.n, d.id_nota_fiscal, d.id_entidade, d.data_emissao,
         demo.reserva('ACERTO', 0, 0) + row_number() OVER (ORDER BY d.id_nota_fiscal) AS id_acerto
  FROM demo_doc d WHERE d.tipo = 'PRODUTOR_NFE';
  PERFORM demo.reserva('ACERTO', (SELECT count(*) FROM demo_acerto), 0);
  INSERT INTO torva_pec.acerto (id_acerto) SELECT id_acerto FROM demo_acerto;
  INSERT INTO torva_pec.acerto_nota_fiscal (id_acerto, id_nota_fiscal, tipo) SELECT id_acerto, id_nota_fiscal, 'J' FROM demo_acerto;
  INSERT INTO torva_pec.nota_fiscal_produtor (id_acerto, id_entidade, numero_nota_fiscal_produtor, modelo, serie, data_emissao, chave_acesso)
  SELECT id_acerto, id_entidade, (1 + demo.ri(p_seed, 199, v_mes, n, 99999))::text, NULL, '1', data_emissao - demo.ri(p_seed, 189, v_mes, n, 3)::int, NULL
  FROM demo_acerto;

  -- CT-e issued: start at the company's city, end at the customer's.
  INSERT INTO torva_fis.cte (sequencial_nota_saida, chave_acesso, id_cidade_inicio_prestacao, id_cidade_fim_prestacao, data_emissao, situacao)
  SELECT d.id_nota_fiscal, d.chave, d.cidade_emp,
         coalesce((SELECT c.id_cidade FROM demo.cidade c WHERE c.ibge = d.ibge_part), d.cidade_emp), d.data_emissao, d.situacao
  FROM demo_doc d WHERE d.tipo = 'CTE';

  -- Road freight bills (model 08) carry one of the company's goods notes of the month.
  INSERT INTO torva_pec.frete_ctrc (id_frete_ctrc, codigo_empresa, sequencial_nota_saida, sequencial_nota_saida_frete, numero_ctrc,
    serie, data_emissao, id_cidade_coleta, id_cidade_entrega, id_entidade_remetente, id_entidade_destinatario, placa, uf_placa,
    quempaga, valor_total, valor_sec_cat, valor_despesas, valor_pedagio, valor_outros)
  SELECT demo.reserva('FRETE', 0, 0) + row_number() OVER (ORDER BY d.id_nota_fiscal), d.empresa, g.id_nota_fiscal, d.id_nota_fiscal,
         d.numero, d.serie, d.data_emissao, d.cidade_emp,
         coalesce((SELECT c.id_cidade FROM demo.cidade c WHERE c.ibge = d.ibge_part), d.cidade_emp),
         100 + d.empresa, d.id_entidade,
         chr(65 + demo.ri(p_seed, 195, v_mes, d.n, 26)::int) || 'QX' || demo.digitos(demo.h(p_seed, 196, v_mes, d.n), 4), d.uf_emp,
         (demo.ri(p_seed, 197, v_mes, d.n, 2))::text, t.valor_total, round(t.valor_total * 0.015, 2), round(t.valor_total * 0.01, 2),
         round(t.valor_total * 0.02, 2), 0
  FROM demo_doc d JOIN demo_tot t ON t.n = d.n
  LEFT JOIN LATERAL (
    SELECT g.id_nota_fiscal FROM demo_doc g
    WHERE g.empresa = d.empresa AND g.tipo = 'VENDA' AND g.situacao = 'A'
    ORDER BY g.n OFFSET demo.ri(p_seed, 198, v_mes, d.n, 20) LIMIT 1
  ) g ON true
  WHERE d.tipo = 'CTRC';
  PERFORM demo.reserva('FRETE', (SELECT count(*) FROM demo_doc WHERE tipo = 'CTRC'), 0);

  -- Exports: order, sales order, export invoice with its declaration and bill of lading, containers.
  CREATE TEMP TABLE demo_exp ON COMMIT DROP AS
  SELECT d.n, d.id_nota_fiscal, d.empresa, d.data_emissao, d.pais_part,
         demo.reserva('PEDIDO', 0, 0) + row_number() OVER (ORDER BY d.id_nota_fiscal) AS pedido,
         least(d.data_emissao + 2 + demo.ri(p_seed, 200, v_mes, d.n, 8)::int, v_fim) AS data_bl
  FROM demo_doc d WHERE d.tipo = 'EXPORTACAO' AND d.situacao = 'A';
  PERFORM demo.reserva('PEDIDO', (SELECT count(*) FROM demo_exp), 0);
  INSERT INTO torva_ven.pedido (sequencial_pedido, situacao, sequencial_local_entrega) SELECT pedido, 'F', NULL FROM demo_exp;
  INSERT INTO torva_ven.ordem_venda (id_ordem_venda, pais_destino, codigo_empresa, id_indice) SELECT pedido, pais_part, empresa, NULL FROM demo_exp;
  INSERT INTO torva_ven.invoice (id_invoice, id_ordem_venda, tipo_declaracao_exp, numero_declaracao_exp, data_declaracao_exp,
    numero_re, data_bl, numero_bl, data_averbacao_sd, numero_sd, data_sd, data_aprovacao_documento)
  SELECT pedido, pedido, CASE WHEN data_emissao >= DATE '2018-07-01' THEN 2 ELSE 0 END,
         CASE WHEN data_emissao >= DATE '2018-07-01' THEN to_char(data_emissao, 'YY') || 'BR' || demo.digitos(demo.h(p_seed, 201, v_mes, n), 10)
              ELSE to_char(data_emissao, 'YY') || demo.digitos(demo.h(p_seed, 201, v_mes, n), 9) END,
         data_emissao - 1,
         CASE WHEN data_emissao < DATE '2018-07-01' THEN to_char(data_emissao, 'YY') || demo.digitos(demo.h(p_seed, 202, v_mes, n), 10) END,
         data_bl, 'BL' || demo.digitos(demo.h(p_seed, 203, v_mes, n), 8), least(data_bl + 2, v_fim), NULL, NULL, data_emissao
  FROM demo_exp;
  INSERT INTO torva_ven.container (id_container, id_invoice, sequencial_pedido, numero_re)
  SELECT pedido * 10 + k, pedido, pedido,
         CASE WHEN data_emissao < DATE '2018-07-01' THEN to_char(data_emissao, 'YY') || demo.digitos(demo.h(p_seed, 202, v_mes, n), 10) END
  FROM demo_exp, generate_series(1, 2) k
  WHERE k = 1 OR demo.rf(p_seed, 204, v_mes, n) < 0.4;
  INSERT INTO torva_ven.container_produto (id_container, sequencial_pedido)
  SELECT c.id_container, c.sequencial_pedido FROM torva_ven.container c JOIN demo_exp e ON e.pedido = c.id_invoice;
  UPDATE torva_mat.nota_saida s SET sequencial_pedido = e.pedido FROM demo_exp e WHERE s.sequencial_nota_saida = e.id_nota_fiscal;
  -- Goods bought for export through a trading company or a partner (indirect export) go with a
  -- container of the same company's exports of the month.
  CREATE TEMP TABLE demo_cont ON COMMIT DROP AS
  SELECT c.id_container, e.empresa,
         (row_number() OVER (PARTITION BY e.empresa ORDER BY c.id_container) - 1)::int AS ordem,
         count(*) OVER (PARTITION BY e.empresa)::int AS q
  FROM torva_ven.container c JOIN demo_exp e ON e.pedido = c.id_invoice;
  INSERT INTO torva_ven.container_export_indireta (id_container, sequencial_nota_entrada, exportacao_indireta, codigo_fornecedor_ind)
  SELECT c.id_container, d.id_nota_fiscal, 1, d.id_entidade
  FROM demo_doc d
  JOIN (SELECT DISTINCT empresa, q FROM demo_cont) k ON k.empresa = d.empresa
  JOIN demo_cont c ON c.empresa = d.empresa AND c.ordem = demo.ri(p_seed, 205, v_mes, d.n, k.q)
  WHERE d.tipo = 'COMPRA_EXP';

  -- Bills: receivables of outputs and payables of inputs sold on credit, in one to three instalments.
  CREATE TEMP TABLE demo_tit ON COMMIT DROP AS
  SELECT d.n, d.id_nota_fiscal, d.tipo_documento, d.numero, d.data_emissao, k, p.parcelas,
         round(t.valor_total / p.parcelas, 2) + CASE WHEN k = 1 THEN t.valor_total - round(t.valor_total / p.parcelas, 2) * p.parcelas ELSE 0 END AS valor
  FROM demo_doc d JOIN demo_tot t ON t.n = d.n
  CROSS JOIN LATERAL (SELECT 1 + demo.ri(p_seed, 206, v_mes, d.n, 3)::int AS parcelas) p
  CROSS JOIN LATERAL generate_series(1, p.parcelas) k
  WHERE d.forma_pagamento = 1 AND d.situacao = 'A' AND t.valor_total > 0;
  SELECT demo.reserva('TITULO', (SELECT count(*) FROM demo_tit), 0) INTO v_base;
  INSERT INTO torva_fin.titulo_receber (sequencial_titulo_receber, numero_titulo, valor, data_vencimento, especie)
  SELECT v_base + row_number() OVER (ORDER BY id_nota_fiscal, k), numero || '/' || k, valor, data_emissao + 28 * k, 'DUP'
  FROM demo_tit WHERE tipo_documento = 1;
  INSERT INTO torva_fin.relacionamento_titulo_receber (sequencial_nota_saida, sequencial_titulo_receber)
  SELECT id_nota_fiscal, v_base + row_number() OVER (ORDER BY id_nota_fiscal, k) FROM demo_tit WHERE tipo_documento = 1;
  INSERT INTO torva_fin.titulo_pagar (sequencial_titulo_pagar, id_apuracao_icms, sequencial_nota_entrada, numero_titulo, valor, data_vencimento, especie)
  SELECT v_base + (SELECT count(*) FROM demo_tit WHERE tipo_documento = 1) + row_number() OVER (ORDER BY id_nota_fiscal, k),
         NULL, id_nota_fiscal, numero || '/' || k, valor, data_emissao + 30 * k, 'DUP'
  FROM demo_tit WHERE tipo_documento = 0;
  INSERT INTO torva_mat.vencimentos_nota (sequencial_nota_entrada, data_vencimento, valor)
  SELECT id_nota_fiscal, data_emissao + 30 * k, valor FROM demo_tit WHERE tipo_documento = 0;

  -- Card sales received through the bank (1601): credits of the companies that report them.
  INSERT INTO torva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, codigo_empresa,
    codigo_especie_movimento, codigo_historico, origem, data, valor)
  SELECT demo.reserva('MOVIMENTO', 0, 0) + row_number() OVER (ORDER BY e.codigo_empresa, k), 1 + (e.codigo_empresa + k) % 2,
         e.codigo_empresa, 1, 51, (ARRAY['R', 'R', 'B', 'C'])[k], v_ini + 6 * k + time '11:00',
         round((2000 + demo.ri(p_seed, 207, v_mes * 10 + e.codigo_empresa, k, 30000)) * demo.indice_preco(v_ini), 2)
  FROM torva_fis.empresa e, generate_series(1, 4) k
  WHERE e.gerar_registro_1601 = 1;
  INSERT INTO torva_fin.recebimento_titulo (sequencial_movimento_bancario, valor_bruto)
  SELECT m.sequencial_movimento_bancario, m.valor FROM torva_fin.movimento_bancario m
  WHERE m.data >= v_ini AND m.data < v_fim + 1 AND m.origem = 'R';
  PERFORM demo.reserva('MOVIMENTO', (SELECT count(*) FROM torva_fis.empresa WHERE gerar_registro_1601 = 1) * 4, 0);

  -- Voided number ranges: the next numbers of the series, voided in the month.
  INSERT INTO torva_mat.inutilizacao_nfe (codigo_empresa, data_criacao, numero_inicial, numero_final, serie, indicador_operacao)
  SELECT s.empresa, v_ini + demo.ri(p_seed, 210, v_mes, s.empresa, 27)::int + time '10:15',
         r.ultimo + 1, r.ultimo + 1 + demo.ri(p_seed, 211, v_mes, s.empresa, 3), s.serie, 1
  FROM demo_seq s
  CROSS JOIN LATERAL (SELECT demo.reserva(s.chave, 1 + demo.ri(p_seed, 211, v_mes, s.empresa, 3), 0) AS ultimo) r
  WHERE s.modelo = '55' AND s.serie = '1' AND demo.rf(p_seed, 212, v_mes, s.empresa) < 0.5;
  INSERT INTO torva_pdv.inutilizacao_nfce (codigo_empresa, serie, data_criacao, numero_inicial, numero_final)
  SELECT s.empresa, s.serie, v_ini + demo.ri(p_seed, 213, v_mes, s.empresa, 27)::int + time '09:40', r.ultimo + 1, r.ultimo + 1
  FROM demo_seq s
  CROSS JOIN LATERAL (SELECT demo.reserva(s.chave, 1, 0) AS ultimo) r
  WHERE s.modelo = '65' AND demo.rf(p_seed, 214, v_mes * 100 + s.empresa, hashtext(s.serie)) < 0.3;
  INSERT INTO torva_mat.inutilizacao_cte (codigo_empresa, data_criacao, numero_inicial, numero_final, serie)
  SELECT s.empresa, v_ini + demo.ri(p_seed, 215, v_mes, s.empresa, 27)::int + time '16:05', r.ultimo + 1, r.ultimo + 2, s.serie
  FROM demo_seq s
  CROSS JOIN LATERAL (SELECT demo.reserva(s.chave, 2, 0) AS ultimo) r
  WHERE s.modelo = '57' AND demo.rf(p_seed, 216, v_mes, s.empresa) < 0.35;

  -- Assets bought in the month enter the CIAP with the ICMS of their purchase.
  SELECT demo.reserva('BEM', (SELECT count(*) FROM demo_doc d JOIN demo_item i ON i.n = d.n
                              WHERE d.tipo = 'COMPRA_ATIVO' AND i.icms_destacado > 0), 100) INTO v_base;
  INSERT INTO torva_fis.bem (id_bem, codigo_bem, descricao, codigo_empresa, data_aquisicao, data_baixa, valor_original_ciap,
    valor_base_ciap, sequencial_item_entrada, id_categoria, codigo_objeto_custo, observacao_local, vida_util)
  SELECT v_base + row_number() OVER (ORDER BY i.id_item_nota), 'BEM' || lpad((v_base + row_number() OVER (ORDER BY i.id_item_nota))::text, 6, '0'),
         i.descricao, d.empresa, d.data_entrada, NULL,
         i.icms_destacado, i.base_icms_destacada, i.id_item_nota,
         CASE WHEN i.codigo_material = 4004 THEN 3 ELSE 1 END, 2 + demo.ri(p_seed, 217, v_mes, d.n, 4),
         'Setor ' || (1 + demo.ri(p_seed, 218, v_mes, d.n, 9)), CASE WHEN i.codigo_material = 4004 THEN 5 ELSE 10 END
  FROM demo_doc d JOIN demo_item i ON i.n = d.n
  WHERE d.tipo = 'COMPRA_ATIVO' AND i.icms_destacado > 0;
  UPDATE torva_mat.item_entrada e SET id_bem = b.id_bem, codigo_bem_inicial = b.codigo_bem, id_categoria_bem = b.id_categoria
  FROM torva_fis.bem b JOIN demo_item i ON i.id_item_nota = b.sequencial_item_entrada
  WHERE e.sequencial_item_entrada = b.sequencial_item_entrada;
  -- One asset of the oldest ones is written off in the month now and then.
  UPDATE torva_fis.bem b SET data_baixa = v_ini + 14
  WHERE b.id_bem = (SELECT min(id_bem) FROM torva_fis.bem x WHERE x.data_baixa IS NULL AND x.data_aquisicao < v_ini
                                                            AND x.codigo_empresa = 1 + demo.ri(p_seed, 219, v_mes, 7))
    AND demo.rf(p_seed, 220, v_mes) < 0.15;
  -- The month's instalment (1/48) of every asset in its 48 months; the write-off of the month
  -- ends the asset's instalments.
  INSERT INTO torva_fis.conta_corrente_ciap (id_bem, numero_parcela, valor, data_referencia, ativo)
  SELECT b.id_bem, p.parcela, round(b.valor_original_ciap / 48, 2), v_ini,
         CASE WHEN b.data_baixa IS NOT NULL THEN 0 ELSE 1 END
  FROM torva_fis.bem b
  CROSS JOIN LATERAL (SELECT ((extract(year FROM v_ini) - extract(year FROM b.data_aquisicao)) * 12
                               + extract(month FROM v_ini) - extract(month FROM b.data_aquisicao) + 1)::int AS parcela) p
  WHERE b.data_aquisicao <= v_fim AND p.parcela BETWEEN 1 AND 48
    AND (b.data_baixa IS NULL OR b.data_baixa >= v_ini);
END
$$;
