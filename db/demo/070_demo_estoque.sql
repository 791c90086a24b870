-- Demo data generator: stock ledger, production orders (own, joint and by third
-- parties), the year-end inventory, and the month's open assessments.

-- Running stock balance per company and material, kept by the generator so that stock never
-- runs dry: a product that gets low is produced, anything else is replenished by an adjustment.
CREATE TABLE IF NOT EXISTS demo_estado.saldo (
  empresa integer,
  codigo_material bigint,
  quantidade numeric,
  PRIMARY KEY (empresa, codigo_material)
);

CREATE FUNCTION demo.mes_estoque(p_seed bigint, p_mes date) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_ini date := date_trunc('month', p_mes)::date;
  v_fim date := demo.fim_mes(p_mes);
  v_mes bigint := extract(year FROM p_mes)::int * 12 + extract(month FROM p_mes)::int;
  v_indice numeric := demo.indice_preco(p_mes);
  v_base numeric;
BEGIN
  -- The month's stock movements of goods, raw materials, packaging and products.
  CREATE TEMP TABLE demo_mov ON COMMIT DROP AS
  SELECT d.empresa, i.codigo_material, d.data_entrada AS data,
         CASE WHEN d.tipo_documento = 0 THEN 'E' ELSE 'S' END AS tipo,
         round(i.quantidade * i.fator, 4) AS quantidade,
         CASE WHEN d.tipo_documento = 0 AND i.quantidade > 0 THEN round(i.total_item / (i.quantidade * i.fator), 6) END AS valor_unitario,
         round(i.quantidade * i.fator * coalesce(i.peso, 0), 4) AS peso
  FROM demo_item i JOIN demo_doc d ON d.n = i.n
  WHERE d.situacao = 'A' AND i.tipo_efd IN ('00', '01', '02', '04', '05') AND i.quantidade > 0
    AND d.tipo IN ('COMPRA_IND', 'COMPRA_REV', 'PRODUTOR', 'PRODUTOR_NFE', 'IMPORTACAO', 'DEV_VENDA', 'COMPRA_EXP', 'RETORNO_IND',
                   'VENDA', 'VENDA_PF', 'NFCE', 'SAT', 'ECF', 'EXPORTACAO', 'DEV_COMPRA', 'REMESSA_IND');

  CREATE TEMP TABLE demo_somas ON COMMIT DROP AS
  SELECT empresa, codigo_material,
         coalesce(sum(quantidade) FILTER (WHERE tipo = 'E'), 0) AS entradas,
         coalesce(sum(quantidade) FILTER (WHERE tipo = 'S'), 0) AS saidas
  FROM demo_mov GROUP BY empresa, codigo_material;
  -- Every stocked material of the company's catalogue has a balance, moved or not.
  INSERT INTO demo_somas
  SELECT DISTINCT c.empresa, c.codigo_material, 0::numeric, 0::numeric
  FROM demo.catalogo c JOIN demo.material m ON m.codigo_material = c.codigo_material
  WHERE m.tipo_efd IN ('00', '01', '02', '04', '05')
    AND NOT EXISTS (SELECT 1 FROM demo_somas s WHERE s.empresa = c.empresa AND s.codigo_material = c.codigo_material);

  -- Opening balance the first time a material is seen: two months of its outputs, posted the
  -- day before the month.
  CREATE TEMP TABLE demo_abertura ON COMMIT DROP AS
  SELECT s.empresa, s.codigo_material,
         CASE WHEN m.unidade IN ('UN', 'PC', 'PAR') THEN round(greatest(2 * s.saidas, 500)) ELSE round(greatest(2 * s.saidas, 2000), 3) END AS quantidade
  FROM demo_somas s JOIN demo.material m ON m.codigo_material = s.codigo_material
  WHERE NOT EXISTS (SELECT 1 FROM demo_estado.saldo x WHERE x.empresa = s.empresa AND x.codigo_material = s.codigo_material);
  INSERT INTO demo_estado.saldo SELECT empresa, codigo_material, quantidade FROM demo_abertura;
  INSERT INTO torva_mat.conta_corrente_estoque (quantidade, codigo_material, data_saldo, tipo, codigo_almoxarifado, peso, valor_unitario)
  SELECT a.quantidade, a.codigo_material, v_ini - 1, 'E', 'ALM' || lpad(a.empresa::text, 2, '0'),
         round(a.quantidade * m.peso, 4), round(m.preco * 0.62 * v_indice, 6)
  FROM demo_abertura a JOIN demo.material m ON m.codigo_material = a.codigo_material
  ORDER BY a.empresa, a.codigo_material;

  INSERT INTO torva_mat.conta_corrente_estoque (quantidade, codigo_material, data_saldo, tipo, codigo_almoxarifado, peso, valor_unitario)
  SELECT quantidade, codigo_material, data, tipo, 'ALM' || lpad(empresa::text, 2, '0'), peso, valor_unitario
  FROM demo_mov ORDER BY empresa, data, codigo_material, tipo, quantidade;

  UPDATE demo_estado.saldo x SET quantidade = x.quantidade + s.entradas - s.saidas
  FROM demo_somas s WHERE s.empresa = x.empresa AND s.codigo_material = x.codigo_material;

  -- What to produce: products of the plants whose balance fell under a month and a half of
  -- sales (so the plants produce from the first month on), up to that.
  CREATE TEMP TABLE demo_prod ON COMMIT DROP AS
  SELECT x.empresa, x.codigo_material, m.familia, m.peso,
         CASE WHEN m.unidade IN ('UN', 'PC') THEN round(1.5 * s.saidas - x.quantidade) ELSE round(1.5 * s.saidas - x.quantidade, 3) END AS quantidade
  FROM demo_estado.saldo x
  JOIN demo_somas s ON s.empresa = x.empresa AND s.codigo_material = x.codigo_material
  JOIN demo.material m ON m.codigo_material = x.codigo_material
  JOIN demo.empresa e ON e.codigo_empresa = x.empresa
  WHERE e.industrial AND m.tipo_efd IN ('04', '05')
    AND EXISTS (SELECT 1 FROM torva_pcp.ficha_tecnica f WHERE f.id_ficha_tecnica = x.codigo_material)
    AND EXISTS (SELECT 1 FROM demo.catalogo c WHERE c.empresa = x.empresa AND c.grupo = 'VENDA' AND c.codigo_material = x.codigo_material)
    AND x.quantidade < 1.5 * s.saidas;
  DELETE FROM demo_prod WHERE quantidade <= 0;

  -- Two production orders per product a month (first and second fortnight); the meat plant
  -- slaughters once per order and gets meat, offal and hides together (joint production). Every
  -- order is closed by the month's end, as block K asks of a month before it is exported.
  CREATE TEMP TABLE demo_op ON COMMIT DROP AS
  SELECT p.empresa, CASE WHEN p.empresa = 3 THEN 0 ELSE p.codigo_material END AS chave, q AS quinzena,
         min(p.familia) AS familia, bool_or(p.empresa = 3) AS conjunta
  FROM demo_prod p, generate_series(1, 2) q
  GROUP BY p.empresa, CASE WHEN p.empresa = 3 THEN 0 ELSE p.codigo_material END, q;
  ALTER TABLE demo_op ADD COLUMN id_tabela_pcp bigint, ADD COLUMN programacao date, ADD COLUMN encerramento date;
  SELECT demo.reserva('PCP', (SELECT count(*) FROM demo_op), 0) INTO v_base;
  UPDATE demo_op o SET id_tabela_pcp = x.id,
         programacao = CASE WHEN o.quinzena = 1 THEN v_ini ELSE v_ini + 14 END,
         encerramento = CASE WHEN o.quinzena = 1 THEN v_ini + 13 ELSE v_fim END
  FROM (SELECT empresa, chave, quinzena, v_base + row_number() OVER (ORDER BY empresa, chave, quinzena) AS id FROM demo_op) x
  WHERE x.empresa = o.empresa AND x.chave = o.chave AND x.quinzena = o.quinzena;

  INSERT INTO torva_pcp.tabela_pcp (id_tabela_pcp, data_programacao, data_encerramento, data_fechamento, dias_producao, situacao,
                                    operacao, origem, producao_conjunta, id_familia, id_linha_producao, codigo_empresa)
  SELECT id_tabela_pcp, programacao, encerramento, encerramento, CASE WHEN quinzena = 1 THEN 14 ELSE v_fim - v_ini - 13 END,
         CASE WHEN encerramento IS NULL THEN 'A' ELSE 'F' END, 'P', 'M', CASE WHEN conjunta THEN 1 ELSE 0 END, familia,
         empresa * 10 + 1, empresa
  FROM demo_op ORDER BY id_tabela_pcp;

  CREATE TEMP TABLE demo_op_item ON COMMIT DROP AS
  SELECT o.id_tabela_pcp, o.empresa, p.codigo_material, o.programacao, o.encerramento,
         CASE WHEN o.quinzena = 1 THEN round(p.quantidade / 2, 3) ELSE p.quantidade - round(p.quantidade / 2, 3) END AS quantidade,
         p.peso
  FROM demo_op o JOIN demo_prod p ON p.empresa = o.empresa AND (o.chave = 0 OR o.chave = p.codigo_material);
  INSERT INTO torva_pcp.item_tabela_pcp (id_tabela_pcp, quantidade_produzida, movimentacao_producao, sequencial_produto)
  SELECT id_tabela_pcp, quantidade, 'P', codigo_material FROM demo_op_item ORDER BY id_tabela_pcp, codigo_material;
  SELECT demo.reserva('LOTE', (SELECT count(*) FROM demo_op_item), 0) INTO v_base;
  INSERT INTO torva_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, data_producao, especie_movimento, peso, quantidade,
                                      sequencial_produto, codigo_almoxarifado)
  SELECT v_base + row_number() OVER (ORDER BY id_tabela_pcp, codigo_material), id_tabela_pcp,
         coalesce(encerramento, v_fim), 'PRD', round(quantidade * peso, 4), quantidade, codigo_material,
         'ALM' || lpad(empresa::text, 2, '0')
  FROM demo_op_item;

  -- Production enters the stock; the recipe's materials leave it.
  INSERT INTO torva_mat.conta_corrente_estoque (quantidade, codigo_material, data_saldo, tipo, codigo_almoxarifado, peso, valor_unitario)
  SELECT x.quantidade, x.codigo_material, x.data, x.tipo, 'ALM' || lpad(x.empresa::text, 2, '0'), NULL, NULL
  FROM (
    SELECT empresa, codigo_material, coalesce(encerramento, v_fim) AS data, 'E' AS tipo, quantidade, id_tabela_pcp FROM demo_op_item
    UNION ALL
    SELECT o.empresa, f.codigo_material, coalesce(o.encerramento, v_fim), 'S', round(o.quantidade * f.quantidade, 4), o.id_tabela_pcp
    FROM demo_op_item o JOIN torva_pcp.ficha_tecnica_item f ON f.id_ficha_tecnica = o.codigo_material
  ) x ORDER BY x.id_tabela_pcp, x.tipo, x.codigo_material;
  UPDATE demo_estado.saldo s SET quantidade = s.quantidade + x.q
  FROM (SELECT empresa, codigo_material, sum(q) AS q FROM (
          SELECT empresa, codigo_material, quantidade AS q FROM demo_op_item
          UNION ALL
          SELECT o.empresa, f.codigo_material, -round(o.quantidade * f.quantidade, 4)
          FROM demo_op_item o JOIN torva_pcp.ficha_tecnica_item f ON f.id_ficha_tecnica = o.codigo_material) y
        GROUP BY empresa, codigo_material) x
  WHERE x.empresa = s.empresa AND x.codigo_material = s.codigo_material;

  -- Processing by third parties: each return from the processor closes an order of its line,
  -- which turns the materials sent into roasted coffee.
  CREATE TEMP TABLE demo_benef ON COMMIT DROP AS
  SELECT d.id_nota_fiscal, d.empresa, d.data_entrada, r.data_emissao AS data_remessa, r.id_nota_fiscal AS id_nota_remessa,
         round(sum(i.quantidade * i.fator) / 4) AS quantidade
  FROM demo_doc d JOIN demo_doc r ON r.n = d.ref_n JOIN demo_item i ON i.n = d.n
  WHERE d.tipo = 'RETORNO_IND'
  GROUP BY d.id_nota_fiscal, d.empresa, d.data_entrada, r.data_emissao, r.id_nota_fiscal;
  SELECT demo.reserva('PCP', (SELECT count(*) FROM demo_benef), 0) INTO v_base;
  ALTER TABLE demo_benef ADD COLUMN id_tabela_pcp bigint;
  UPDATE demo_benef b SET id_tabela_pcp = x.id
  FROM (SELECT id_nota_fiscal, v_base + row_number() OVER (ORDER BY id_nota_fiscal) AS id FROM demo_benef) x
  WHERE x.id_nota_fiscal = b.id_nota_fiscal;
  INSERT INTO torva_pcp.tabela_pcp (id_tabela_pcp, data_programacao, data_encerramento, data_fechamento, dias_producao, situacao,
                                    operacao, origem, producao_conjunta, id_familia, id_linha_producao, codigo_empresa)
  SELECT id_tabela_pcp, data_remessa, data_entrada, data_entrada, data_entrada - data_remessa, 'F', 'P', 'B', 0, 1,
         empresa * 10 + 2, empresa
  FROM demo_benef;
  INSERT INTO torva_pcp.item_tabela_pcp (id_tabela_pcp, quantidade_produzida, movimentacao_producao, sequencial_produto)
  SELECT id_tabela_pcp, greatest(quantidade, 1), 'M', 1009 FROM demo_benef;
  INSERT INTO torva_pcp.tabela_pcp_rem_beneficiamento (id_tabela_pcp, data_saida_entrada, sequencial_nota_saida)
  SELECT id_tabela_pcp, data_remessa, id_nota_remessa FROM demo_benef;
  INSERT INTO torva_pcp.tabela_pcp_ret_beneficiamento (id_tabela_pcp, sequencial_nota_entrada, tipo_retorno, data_fechamento)
  SELECT id_tabela_pcp, id_nota_fiscal, 'A', data_entrada FROM demo_benef;

  -- Anything else that ran low is replenished by an adjustment at the end of the month.
  CREATE TEMP TABLE demo_ajuste ON COMMIT DROP AS
  SELECT x.empresa, x.codigo_material,
         CASE WHEN m.unidade IN ('UN', 'PC', 'PAR') THEN round(1.5 * greatest(s.saidas, 100) - x.quantidade)
              ELSE round(1.5 * greatest(s.saidas, 500) - x.quantidade, 3) END AS quantidade
  FROM demo_estado.saldo x
  JOIN demo_somas s ON s.empresa = x.empresa AND s.codigo_material = x.codigo_material
  JOIN demo.material m ON m.codigo_material = x.codigo_material
  WHERE x.quantidade < 0.5 * s.saidas OR x.quantidade < 0;
  DELETE FROM demo_ajuste WHERE quantidade <= 0;
  INSERT INTO torva_mat.conta_corrente_estoque (quantidade, codigo_material, data_saldo, tipo, codigo_almoxarifado, peso, valor_unitario)
  SELECT a.quantidade, a.codigo_material, v_fim, 'E', 'ALM' || lpad(a.empresa::text, 2, '0'), round(a.quantidade * m.peso, 4),
         round(m.preco * 0.62 * v_indice, 6)
  FROM demo_ajuste a JOIN demo.material m ON m.codigo_material = a.codigo_material
  ORDER BY a.empresa, a.codigo_material;
  UPDATE demo_estado.saldo s SET quantidade = s.quantidade + a.quantidade
  FROM demo_ajuste a WHERE a.empresa = s.empresa AND a.codigo_material = s.codigo_material;

  INSERT INTO torva_mat.estoque (codigo_material, codigo_almoxarifado)
  SELECT DISTINCT codigo_material, 'ALM' || lpad(empresa::text, 2, '0') FROM demo_estado.saldo
  ON CONFLICT DO NOTHING;

  -- The inventory at the end of the year, in the February assessment of the next year: the
  -- snapshot of the H010 lines, valued at market cost.
  IF extract(month FROM p_mes) = 2 THEN
    INSERT INTO torva_fis.inventario_efd (empresa, data_inicial, data_final, data_base, cod_item, descricao, unid, qtd, vl_unit,
                                          vl_item, ind_prop, cod_part, codigo_almoxarifado)
    SELECT a.codigo_empresa::text, v_ini, v_fim, make_date(extract(year FROM p_mes)::int - 1, 12, 31),
           coalesce(p.codigo_produto, 'M' || x.codigo_material), left(m.nome, 200), m.codigo_unidade_medida,
           trunc(x.qtd, 3), round(m.custo_mercado * demo.indice_preco(v_ini - 40), 6),
           round(trunc(x.qtd, 3) * round(m.custo_mercado * demo.indice_preco(v_ini - 40), 6), 2), 0, NULL, a.codigo_almoxarifado
    FROM (SELECT c.codigo_almoxarifado, c.codigo_material,
                 sum(CASE WHEN c.tipo = 'E' THEN c.quantidade ELSE -c.quantidade END) AS qtd
          FROM torva_mat.conta_corrente_estoque c
          WHERE c.data_saldo <= make_date(extract(year FROM p_mes)::int - 1, 12, 31)
          GROUP BY c.codigo_almoxarifado, c.codigo_material) x
    JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = x.codigo_almoxarifado
    JOIN torva_mat.material m ON m.codigo_material = x.codigo_material
    JOIN torva_mat.familia f ON f.codigo_familia = m.codigo_familia AND f.imprime_inventario = 1
    LEFT JOIN torva_ven.produto p ON p.codigo_material = m.codigo_material AND p.principal = 1
    WHERE x.qtd > 0
    ORDER BY a.codigo_empresa, 5;
  END IF;
END
$$;

-- The month's assessment of each company, open and ready to be generated, with the accountant
-- and the switches of the files; a manual CIAP credit item where the company has instalments.
CREATE FUNCTION demo.mes_apuracao(p_seed bigint, p_mes date) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_ini date := date_trunc('month', p_mes)::date;
  v_fim date := demo.fim_mes(p_mes);
  v_id bigint;
BEGIN
  SELECT coalesce(max(id_apuracao_icms), 0) INTO v_id FROM torva_fis.apuracao_icms;
  INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, uf, ano, mes, data_inicial, data_final,
    valor_saida_subst, valor_entrada_subst, tipo_escrituracao, atividade_preponderante, efd_clas_estab_ind,
    nome_contador, cpf_contador, crc_contador, id_entidade_escritorio, gera_bloco_1400, gera_bloco_k, tipo_doc_bloco_k,
    bloco_k_completo, gera_registro_c197, saida_credito_registro_e110, saida_registro_e111, devolucao_saida_debito_e110,
    devolucao_saida_credito_e110, devolucao_saida_e111, id_historico_icms, codigo_conta_contabil, utiliza_data_averbacao_1100,
    considera_nota_cancelada_1100, data_vencimento_recolher, codigo_receita_efd, id_tabela_obrigacao_icms,
    tipo_declaracao_dief, tipo_tributacao_imposto_dief, forma_tributacao_imposto_dief, tipo_contribuinte_dief,
    troca_municipio_dief, nome_contador_dief, cpf_contador_dief, crc_contador_dief, email_contador_dief,
    telefone_contador_dief, uf_contador_dief, gera_dados_ano_anterior)
  SELECT v_id + e.codigo_empresa, e.codigo_empresa, 'P', NULL, extract(year FROM v_ini), extract(month FROM v_ini), v_ini, v_fim,
         0, 0, 0, de.atividade, CASE WHEN de.industrial THEN 0 ELSE 9 END,
         c.contador_nome, c.contador_cpf, c.contador_crc, 110, e.gera_bloco_1400,
         -- Block K from 2017, when the guides put it in force (the 2015 guide gave 2016, the 2016
         -- one moved it to 2017, K001 and K990 alone before).
         CASE WHEN de.industrial AND v_ini >= DATE '2017-01-01' THEN 1 ELSE 0 END,
         CASE WHEN e.codigo_empresa = 6 THEN 1 ELSE 0 END, CASE WHEN e.codigo_empresa = 6 THEN 1 ELSE 0 END,
         -- Before 2017 the files have no C197: the presumed credit goes to E111 under the
         -- assessment's code of the state's table (8 characters), not the document's.
         1, 1, CASE WHEN v_ini < DATE '2017-01-01' THEN 1 ELSE 0 END, 1, 1, 1, 7, e.codigo_empresa * 1000 + 4, 0, 0,
         (v_fim + CASE e.uf WHEN 'SP' THEN 20 WHEN 'MS' THEN 10 WHEN 'MT' THEN 10 WHEN 'BA' THEN 9 WHEN 'SC' THEN 10 ELSE 15 END),
         CASE e.uf WHEN 'SP' THEN '046-2' WHEN 'MS' THEN '310' WHEN 'MT' THEN '1112' WHEN 'BA' THEN '0759' WHEN 'SC' THEN '1015' ELSE '1113' END,
         1,
         CASE WHEN e.uf = 'PA' THEN '01' END, CASE WHEN e.uf = 'PA' THEN 0 END, CASE WHEN e.uf = 'PA' THEN 2 END,
         CASE WHEN e.uf = 'PA' THEN 0 END, CASE WHEN e.uf = 'PA' THEN 0 END,
         CASE WHEN e.uf = 'PA' THEN c.contador_nome END, CASE WHEN e.uf = 'PA' THEN c.contador_cpf END,
         CASE WHEN e.uf = 'PA' THEN c.contador_crc END, CASE WHEN e.uf = 'PA' THEN c.contador_email END,
         CASE WHEN e.uf = 'PA' THEN c.contador_fone END, CASE WHEN e.uf = 'PA' THEN c.contador_uf END,
         CASE WHEN e.uf = 'PA' THEN 0 END
  FROM torva_fis.empresa e
  JOIN demo.empresa de ON de.codigo_empresa = e.codigo_empresa
  LEFT JOIN torva_fis.configuracao_exercicio c ON c.codigo_empresa = e.codigo_empresa AND v_ini BETWEEN c.data_inicio AND c.data_final
  ORDER BY e.codigo_empresa;
  PERFORM setval('torva_fis.sq_apuracao_icms', (SELECT max(id_apuracao_icms) FROM torva_fis.apuracao_icms));

  -- The CIAP credit is the month's instalments of the assets not written off before the month
  -- (each truncated to cents) times the share of taxed and exported outputs in all outputs, to
  -- 4 decimals, as the CIAP control (G110) reckons it.
  INSERT INTO torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, observacao, origem,
                                            codigo_ajuste, automatico, tipo_ajuste)
  WITH parcelas AS (
    SELECT b.codigo_empresa, sum(trunc(c.valor, 2)) AS valor
    FROM torva_fis.bem b
    JOIN torva_fis.conta_corrente_ciap c ON c.id_bem = b.id_bem AND c.data_referencia BETWEEN v_ini AND v_fim
    WHERE b.data_baixa IS NULL OR b.data_baixa >= v_ini
    GROUP BY b.codigo_empresa
  ), itens AS (
    SELECT v.codigo_empresa, v.valor_icms, v.base_calculo_icms, v.valor_total, v.sub_operacao_categoria,
           row_number() OVER (PARTITION BY v.id_nota_fiscal ORDER BY v.id_item_nota) AS ordem
    FROM torva_fis.v_nota_saida_icms v
    WHERE v.codigo_empresa IN (SELECT codigo_empresa FROM parcelas)
      AND v.data_emissao BETWEEN v_ini AND v_fim
      AND coalesce(v.cod_sit, '00') NOT IN ('02', '03', '04', '05')
      AND v.registro_efd IN ('C100', 'C400', 'C500', 'D100', 'D500')
  ), indice AS (
    SELECT i.codigo_empresa,
           CASE WHEN sum(i.valor_total) > 0
                THEN round(sum(CASE WHEN coalesce(i.sub_operacao_categoria, '') <> 'exp' AND i.valor_icms > 0 THEN i.base_calculo_icms
                                    WHEN i.sub_operacao_categoria = 'exp' AND i.ordem = 1 THEN i.valor_total
                                    ELSE 0 END) / sum(i.valor_total), 4)
                ELSE 0 END AS indice
    FROM itens i
    GROUP BY i.codigo_empresa
  )
  SELECT coalesce((SELECT max(id_apuracao_icms_item) FROM torva_fis.apuracao_icms_item), 0)
           + row_number() OVER (ORDER BY a.id_apuracao_icms),
         a.id_apuracao_icms, 3, round(p.valor * coalesce(x.indice, 0), 2),
         'Crédito do CIAP do mês: 1/48 das aquisições do ativo, proporcional às saídas tributadas', 'M',
         e.uf || '020009', 0, NULL
  FROM torva_fis.apuracao_icms a
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
  JOIN parcelas p ON p.codigo_empresa = a.codigo_empresa
  LEFT JOIN indice x ON x.codigo_empresa = a.codigo_empresa
  WHERE a.data_inicial = v_ini AND a.tipo = 'P' AND round(p.valor * coalesce(x.indice, 0), 2) > 0;
  PERFORM setval('torva_fis.sq_apuracao_icms_item', greatest((SELECT max(id_apuracao_icms_item) FROM torva_fis.apuracao_icms_item), 1));
END
$$;
