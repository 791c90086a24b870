-- Demo data generator: numbers, ids and access keys of the month's documents, and the
-- writing of demo_doc and demo_item into the suite's tables with everything that hangs on them.

-- Last number used per numbering sequence (own series, fiscal printer counters, SAT numbers,
-- ids of the tables without a sequence), so that a month continues where the one before ended.
CREATE TABLE IF NOT EXISTS demo_estado.numeracao (
  chave text PRIMARY KEY,
  ultimo numeric NOT NULL
);

-- Takes `p_quantos` numbers of the sequence; returns the last one used before them.
CREATE FUNCTION demo.reserva(p_chave text, p_quantos numeric, p_inicio numeric DEFAULT 0) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
  v numeric;
BEGIN
  INSERT INTO demo_estado.numeracao (chave, ultimo) VALUES (p_chave, p_inicio)
  ON CONFLICT (chave) DO NOTHING;
  UPDATE demo_estado.numeracao SET ultimo = ultimo + p_quantos WHERE chave = p_chave RETURNING ultimo - p_quantos INTO v;
  RETURN v;
END
$$;

CREATE FUNCTION demo.chave_cfe(p_cuf integer, p_emissao date, p_cnpj text, p_serie_sat text, p_numero bigint, p_codigo bigint)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT d || demo.dv_chave(d)
  FROM (SELECT lpad(p_cuf::text, 2, '0') || to_char(p_emissao, 'YYMM') || lpad(p_cnpj, 14, '0') || '59'
               || lpad(p_serie_sat, 9, '0') || lpad((p_numero % 1000000)::text, 6, '0')
               || lpad((abs(p_codigo) % 1000000)::text, 6, '0') AS d) x
$$;

-- Numbers, ids and keys.
CREATE FUNCTION demo.mes_numeracao(p_seed bigint, p_mes date) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_mes bigint := extract(year FROM p_mes)::int * 12 + extract(month FROM p_mes)::int;
BEGIN
  -- Own series, one sequence per company, model and series.
  CREATE TEMP TABLE demo_seq ON COMMIT DROP AS
  SELECT 'NF/' || empresa || '/' || modelo || '/' || serie AS chave, empresa, modelo, serie, count(*) AS q
  FROM demo_doc WHERE emitente = 0 AND tipo NOT IN ('ECF', 'SAT') GROUP BY empresa, modelo, serie;
  ALTER TABLE demo_seq ADD COLUMN inicio numeric;
  UPDATE demo_seq SET inicio = demo.reserva(chave, q, 1000 * (1 + demo.ri(p_seed, 170, empresa, hashtext(chave), 40)));

  UPDATE demo_doc d SET numero = x.numero
  FROM (SELECT d2.n, s.inicio + row_number() OVER (PARTITION BY d2.empresa, d2.modelo, d2.serie ORDER BY d2.data_emissao, d2.n) AS numero
        FROM demo_doc d2 JOIN demo_seq s ON s.empresa = d2.empresa AND s.modelo = d2.modelo AND s.serie = d2.serie
        WHERE d2.emitente = 0 AND d2.tipo NOT IN ('ECF', 'SAT')) x
  WHERE x.n = d.n;

  -- Fiscal printers: coupon numbers (COO) run on, and each day's reduction Z takes the number
  -- after the day's last coupon.
  CREATE TEMP TABLE demo_ecf ON COMMIT DROP AS
  SELECT sequencial_pdv, count(*) AS q, count(DISTINCT data_emissao) AS dias FROM demo_doc WHERE tipo = 'ECF' GROUP BY sequencial_pdv;
  ALTER TABLE demo_ecf ADD COLUMN inicio numeric;
  UPDATE demo_ecf SET inicio = demo.reserva('COO/' || sequencial_pdv, q + dias, 0);
  UPDATE demo_doc d SET numero = x.numero
  FROM (SELECT d2.n, e.inicio + row_number() OVER (PARTITION BY d2.sequencial_pdv ORDER BY d2.data_emissao, d2.n)
                     + dense_rank() OVER (PARTITION BY d2.sequencial_pdv ORDER BY d2.data_emissao) - 1 AS numero
        FROM demo_doc d2 JOIN demo_ecf e ON e.sequencial_pdv = d2.sequencial_pdv WHERE d2.tipo = 'ECF') x
  WHERE x.n = d.n;

  -- SAT equipment: the coupon number runs per equipment.
  UPDATE demo_doc d SET numero = x.numero
  FROM (SELECT d2.n, s.inicio + row_number() OVER (PARTITION BY d2.sequencial_pdv ORDER BY d2.data_emissao, d2.n) AS numero
        FROM demo_doc d2
        JOIN (SELECT sequencial_pdv, demo.reserva('SAT/' || sequencial_pdv, count(*), 0) AS inicio
              FROM demo_doc WHERE tipo = 'SAT' GROUP BY sequencial_pdv) s ON s.sequencial_pdv = d2.sequencial_pdv
        WHERE d2.tipo = 'SAT') x
  WHERE x.n = d.n;

  -- Access keys of the electronic models: the issuer's state, CNPJ, series and number.
  UPDATE demo_doc d SET chave = demo.chave_acesso(
           CASE WHEN d.emitente = 0 THEN d.cuf_emp ELSE e.cuf END, d.data_emissao,
           CASE WHEN d.emitente = 0 THEN d.cnpj_emp ELSE d.cnpj_part END,
           d.modelo, coalesce(NULLIF(regexp_replace(d.serie, '[^0-9]', '', 'g'), ''), '0')::int, d.numero,
           CASE WHEN d.forma_emissao ~ '^[0-9]$' THEN d.forma_emissao::int ELSE 1 END,
           demo.h(p_seed, 171, v_mes, d.n))
  FROM demo.estado e
  WHERE e.uf = coalesce(CASE WHEN d.emitente = 0 THEN d.uf_emp ELSE d.uf_part END, d.uf_emp)
    AND d.modelo IN ('55', '57', '65', '66');
  UPDATE demo_doc d SET chave = demo.chave_cfe(d.cuf_emp, d.data_emissao, d.cnpj_emp, d.sat_serie, d.numero, demo.h(p_seed, 172, v_mes, d.n))
  WHERE d.modelo = '59';
END
$$;

-- The documents and their items into the suite's tables.
CREATE FUNCTION demo.mes_gravar(p_seed bigint, p_mes date) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_mes bigint := extract(year FROM p_mes)::int * 12 + extract(month FROM p_mes)::int;
BEGIN
  CREATE TEMP TABLE demo_tot ON COMMIT DROP AS
  SELECT n,
         sum(total_item) AS total_produtos, sum(valor_desconto) AS valor_desconto, sum(valor_frete) AS valor_frete,
         sum(base_icms_destacada) AS base_calculo_icms, sum(icms_destacado) AS valor_icms,
         sum(coalesce(base_calculo_st, 0)) AS base_calculo_icms_st, sum(coalesce(valor_icms_st, 0)) AS valor_icms_st,
         sum(valor_ipi) AS valor_ipi, sum(valor_pis) AS valor_pis, sum(valor_cofins) AS valor_cofins,
         sum(total_item - valor_desconto + valor_frete + valor_ipi + coalesce(valor_icms_st, 0)) AS valor_total,
         sum(quantidade * fator * coalesce(peso, 0)) AS peso, sum(CASE WHEN unidade IN ('UN', 'CX', 'FD', 'PCT', 'SC', 'PC') THEN quantidade ELSE 1 END) AS volumes
  FROM demo_item GROUP BY n;
  ALTER TABLE demo_tot ADD PRIMARY KEY (n);

  INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, finalidade_emissao,
    origem, categoria, forma_emissao, id_param_nfe_contingencia, serie, numero_documento, chave_acesso, data_emissao,
    data_saida_entrada, valor_total, valor_desconto, total_produtos, forma_pagamento, modalidade_frete, valor_frete,
    despesas_acessorias, base_calculo_icms, valor_icms, base_calculo_icms_st, valor_icms_st, valor_ipi, valor_pis,
    valor_cofins, inf_complementares, informacoes_adicionais_fisco, id_entidade_dest, tipo_dest, uf_dest,
    inscricao_estadual_dest, nome_dest, codigo_pais_dest, cnpj_cpf_dest, codigo_municipio_dest, suframa_dest,
    logradouro_dest, numero_dest, bairro_dest, placa, uf_placa, quantidade_volumes, peso_bruto, peso_liquido, modelo,
    especie, registro_efd, cod_sit, gerarregistroitem, codigo_chave, ind_pgto, identificador_frete, consumidor_final,
    codigo_tipo_ligacao, codigo_grupo_tensao, municipio_origem_frete, municipio_destino_frete)
  SELECT d.id_nota_fiscal, d.empresa, d.tipo_documento, d.emitente, d.situacao, d.finalidade,
         CASE d.tipo WHEN 'PRODUTOR' THEN 'FE' WHEN 'PRODUTOR_NFE' THEN 'FE' WHEN 'DEV_VENDA' THEN 'DS' WHEN 'DEV_COMPRA' THEN 'DE' WHEN 'COMPLEMENTO' THEN 'A'
                     ELSE CASE WHEN d.tipo_documento = 0 THEN 'NE' ELSE 'NS' END END,
         d.categoria, d.forma_emissao, d.param_cont, d.serie, d.numero, d.chave, d.data_emissao, d.data_entrada,
         t.valor_total, t.valor_desconto, t.total_produtos, d.forma_pagamento, d.modalidade_frete, t.valor_frete, 0,
         t.base_calculo_icms, t.valor_icms, t.base_calculo_icms_st, t.valor_icms_st, t.valor_ipi, t.valor_pis, t.valor_cofins,
         d.inf, NULL, d.id_entidade, d.tipo_part, d.uf_part,
         CASE WHEN d.tipo_part = 'J' THEN d.ie_part END, d.nome_part,
         CASE WHEN d.tipo_part = 'E' THEN (SELECT codigo_bacen FROM torva_fis.pais WHERE id_pais = d.pais_part)
              WHEN d.id_entidade IS NOT NULL THEN '1058' END,
         d.cnpj_part, d.ibge_part, NULL, d.endereco_part, d.numero_part, d.bairro_part, d.placa, d.uf_placa,
         CASE WHEN d.modelo = '55' THEN greatest(1, round(t.volumes / 10)) END,
         CASE WHEN d.modelo = '55' THEN round(t.peso * 1.04, 4) END,
         CASE WHEN d.modelo = '55' THEN round(t.peso, 4) END,
         d.modelo, d.especie, NULL, NULL,
         CASE WHEN d.modelo IN ('06', '28', '29', '66', '21', '22') THEN 0 ELSE 1 END,
         -- The PGVAT document type: an NF-e of output 31 and of input 32, other documents their model.
         CASE WHEN d.modelo = '55' THEN CASE WHEN d.tipo_documento = 1 THEN '31' ELSE '32' END ELSE d.modelo END,
         NULL, NULL, d.consumidor_final,
         CASE WHEN d.modelo IN ('06', '66') THEN CASE WHEN d.industrial THEN 3 ELSE 2 END END,
         CASE WHEN d.modelo IN ('06', '66') THEN CASE WHEN d.industrial THEN 4 ELSE 8 END END,
         CASE WHEN d.tipo = 'CTE_ENTRADA' THEN d.ibge_part END,
         CASE WHEN d.tipo = 'CTE_ENTRADA' THEN (SELECT ibge FROM demo.cidade WHERE id_cidade = d.cidade_emp) END
  FROM demo_doc d JOIN demo_tot t ON t.n = d.n;

  INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, descricao, ncm, quantidade,
    unidade_medida, valor_unitario, total_item, valor_desconto, valor_frete, valor_seguro, despesas_acessorias, cst_icms,
    cfop, base_calculo_icms, aliquota_icms, valor_icms, base_calculo_st, aliquota_icms_st, valor_icms_st, aliquota_reducao,
    cst_ipi, base_calculo_ipi, aliquota_ipi, valor_ipi, valor_ipi_item, cst_pis, base_calculo_pis, aliquota_pis, valor_pis,
    cst_cofins, base_calculo_cofins, aliquota_cofins, valor_cofins, tipo_di, numero_di, cod_ajuste_credito_presumido,
    cod_ajuste_presumido_apuracao, id_historico_cred_presumido, aliquota_credito_presumido, valor_credito_presumido,
    base_credito_presumido, conferido, cod_cta_item, ind_mov, valor_icms_isentas, valor_icms_outras, valor_icms_outras_gia,
    valor_reducao_base_calculo, valor_ipi_isentas, valor_ipi_outras, valor_ipi_outras_gia, diferencial_aliquota_icms,
    base_calculo_icms_diferencial, aliquota_icms_diferencial, valor_icms_diferencial, cod_ajuste_difal,
    base_calculo_icms_uf_destino, aliq_icms_interna_uf_destino, aliquota_icms_inter, valor_icms_inter_uf_remetente,
    valor_icms_inter_uf_destino, valor_combate_pobreza, valor_fundersul)
  SELECT i.id_item_nota, d.id_nota_fiscal, i.codigo_produto, i.codigo_material, i.descricao, i.ncm, i.quantidade,
         i.unidade, i.valor_unitario, i.total_item, i.valor_desconto, i.valor_frete, 0, 0, i.cst_icms,
         i.cfop, i.base_calculo_icms, i.aliquota_icms, i.valor_icms, i.base_calculo_st, i.aliquota_icms_st, i.valor_icms_st,
         i.aliquota_reducao, i.cst_ipi, i.base_calculo_ipi, i.aliquota_ipi, i.valor_ipi, i.valor_ipi, i.cst_pis,
         i.base_calculo_pis, i.aliquota_pis, i.valor_pis, i.cst_cofins, i.base_calculo_cofins, i.aliquota_cofins,
         i.valor_cofins, i.tipo_di, i.numero_di, i.cod_ajuste_credito_presumido, i.cod_ajuste_presumido_apuracao,
         i.id_historico_cred_presumido, i.aliquota_credito_presumido, i.valor_credito_presumido, i.base_credito_presumido,
         0, i.cod_cta_item, NULL, i.valor_icms_isentas, i.valor_icms_outras,
         -- The book's other amounts of an input include the IPI it does not credit.
         CASE WHEN d.tipo_documento = 0 THEN coalesce(i.valor_icms_outras, 0) + coalesce(i.valor_ipi_outras, 0) ELSE i.valor_icms_outras END,
         i.valor_reducao_base_calculo,
         0, i.valor_ipi_outras, i.valor_ipi_outras, i.diferencial_aliquota_icms, i.base_calculo_icms_diferencial,
         i.aliquota_icms_diferencial, i.valor_icms_diferencial, i.cod_ajuste_difal, i.base_calculo_icms_uf_destino,
         i.aliq_icms_interna_uf_destino, i.aliquota_icms_inter, i.valor_icms_inter_uf_remetente,
         i.valor_icms_inter_uf_destino, i.valor_combate_pobreza, i.valor_fundersul
  FROM demo_item i JOIN demo_doc d ON d.n = i.n;

  -- Stock side: input and output documents with their items.
  INSERT INTO torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa, codigo_fornecedor,
    id_nota_fiscal, nota_entrada, serie, especie, data_livro, data_emissao, data_entrada, situacao, valor_total, descontos,
    tipo_frete, uf, origem, placa_veiculo, uf_placa, id_propriedade_rural, chave_acesso)
  SELECT d.id_nota_fiscal, d.categoria, d.empresa, d.id_entidade, d.id_nota_fiscal, d.numero::text, d.serie, d.especie,
         d.data_entrada, d.data_emissao, d.data_entrada, d.situacao, t.valor_total, t.valor_desconto,
         d.modalidade_frete::text, d.uf_part,
         CASE d.tipo WHEN 'PRODUTOR' THEN 'FE' WHEN 'PRODUTOR_NFE' THEN 'FE' WHEN 'DEV_VENDA' THEN 'DS' ELSE 'NE' END,
         d.placa, d.uf_placa, CASE WHEN d.tipo IN ('PRODUTOR', 'PRODUTOR_NFE') THEN d.id_entidade END, d.chave
  FROM demo_doc d JOIN demo_tot t ON t.n = d.n
  WHERE d.tipo_documento = 0;

  INSERT INTO torva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, id_item_nota, codigo_material,
    quantidade, aplicacao_direta, id_bem, codigo_bem_inicial, id_categoria_bem)
  SELECT i.id_item_nota, d.id_nota_fiscal, i.id_item_nota, i.codigo_material, i.quantidade,
         CASE WHEN i.tipo_efd = '07' THEN 1 ELSE 0 END, NULL, NULL, NULL
  FROM demo_item i JOIN demo_doc d ON d.n = i.n
  WHERE d.tipo_documento = 0;

  INSERT INTO torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente,
    sequencial_categoria_pedido, sequencial_pedido, sequencial_pdv, id_cupom, situacao, serie, nota_saida, data_emissao,
    data_saida, valor_total, desconto_valor, tipo_frete, total_produtos, quantidade_volumes, peso_bruto, peso_liquido, origem)
  SELECT d.id_nota_fiscal, d.id_nota_fiscal, d.empresa, d.id_entidade, d.categoria, NULL, d.sequencial_pdv,
         CASE WHEN d.tipo IN ('SAT', 'NFCE') THEN d.id_nota_fiscal END,
         d.situacao, d.serie, d.numero::text, d.data_emissao, d.data_entrada, t.valor_total, t.valor_desconto,
         d.modalidade_frete::text, t.total_produtos,
         CASE WHEN d.modelo = '55' THEN greatest(1, round(t.volumes / 10)) END,
         CASE WHEN d.modelo = '55' THEN round(t.peso * 1.04, 4) END,
         CASE WHEN d.modelo = '55' THEN round(t.peso, 4) END,
         CASE d.tipo WHEN 'DEV_COMPRA' THEN 'DE' WHEN 'COMPLEMENTO' THEN 'A' ELSE 'NS' END
  FROM demo_doc d JOIN demo_tot t ON t.n = d.n
  WHERE d.tipo_documento = 1;

  INSERT INTO torva_ven.item_saida_produto (id_item_nota, quantidade, peso, valor_unitario, valor_ipi, aliquota_icms,
    valor_icms_nfe, base_calculo_icms_st, cod_ajuste_credito_presumido, id_historico_cred_presumido,
    cod_ajuste_presumido_apuracao, cod_ajuste_icms_desonerado)
  SELECT i.id_item_nota, i.quantidade, round(i.quantidade * i.fator * coalesce(i.peso, 0), 4), round(i.valor_unitario, 2),
         i.valor_ipi, i.aliquota_icms, i.icms_destacado, i.base_calculo_st, i.cod_ajuste_credito_presumido,
         i.id_historico_cred_presumido, i.cod_ajuste_presumido_apuracao, NULL
  FROM demo_item i JOIN demo_doc d ON d.n = i.n
  WHERE d.tipo_documento = 1 AND i.codigo_produto IS NOT NULL;

  INSERT INTO torva_mat.item_nota_servico (sequencial_nota_saida, id_item_nota, cod_item, valor_total, ipi_valor, icms,
    valor_icms_nfe, base_calculo_icms_st)
  SELECT d.id_nota_fiscal, i.id_item_nota, 'M' || i.codigo_material, i.total_item, 0, i.valor_icms, i.icms_destacado, 0
  FROM demo_item i JOIN demo_doc d ON d.n = i.n
  WHERE d.tipo IN ('CTE', 'CTRC');

  -- Returned and complemented documents.
  INSERT INTO torva_nfe.nota_fiscal_devolucao (id_nota_fiscal, id_nota_fiscal_devolucao)
  SELECT d.id_nota_fiscal, s.id_nota_fiscal FROM demo_doc d JOIN demo_doc s ON s.n = d.ref_n;
  INSERT INTO torva_mat.nota_entrada_documentos (sequencial_nota_entrada, nota_saida_relacionada, nota_entrada_relacionada)
  SELECT d.id_nota_fiscal, CASE WHEN s.tipo_documento = 1 THEN s.id_nota_fiscal END, CASE WHEN s.tipo_documento = 0 THEN s.id_nota_fiscal END
  FROM demo_doc d JOIN demo_doc s ON s.n = d.ref_n WHERE d.tipo_documento = 0;

  -- Taxation lines of the books: ICMS per CFOP, rate and kind of taxation; IPI where charged.
  INSERT INTO torva_mat.tributacao_entrada (sequencial_nota_entrada, codigo_tipo_imposto, codigo_tipo_tributacao,
    codigo_natureza_operacao, base_calculo, imposto_creditado, aliquota, aliquota_icms_corresp)
  SELECT d.id_nota_fiscal, 1,
         CASE WHEN i.cst_icms IN (40, 41) THEN 2 WHEN i.cst_icms IN (10, 60) THEN 5 WHEN i.base_calculo_icms > 0 THEN 1 ELSE 3 END,
         i.cfop, sum(i.base_calculo_icms), sum(i.valor_icms), i.aliquota_icms, i.aliquota_icms
  FROM demo_item i JOIN demo_doc d ON d.n = i.n
  WHERE d.tipo_documento = 0 AND d.situacao = 'A'
  GROUP BY d.id_nota_fiscal, i.cfop, i.aliquota_icms,
           CASE WHEN i.cst_icms IN (40, 41) THEN 2 WHEN i.cst_icms IN (10, 60) THEN 5 WHEN i.base_calculo_icms > 0 THEN 1 ELSE 3 END
  UNION ALL
  SELECT d.id_nota_fiscal, 2, 1, i.cfop, sum(i.base_calculo_ipi), sum(i.valor_ipi), i.aliquota_ipi, NULL
  FROM demo_item i JOIN demo_doc d ON d.n = i.n
  WHERE d.tipo_documento = 0 AND d.situacao = 'A' AND i.valor_ipi > 0
  GROUP BY d.id_nota_fiscal, i.cfop, i.aliquota_ipi;

  INSERT INTO torva_fis.tributacao_saida (sequencial_nota_saida, codigo_tipo_imposto, codigo_tipo_tributacao,
    codigo_natureza_operacao, base_calculo, imposto_debitado, aliquota, aliquota_icms_corresp)
  SELECT d.id_nota_fiscal, 1,
         CASE WHEN i.cst_icms IN (40, 41) THEN 2 WHEN i.cst_icms IN (10, 60) THEN 5 WHEN i.base_calculo_icms > 0 THEN 1 ELSE 3 END,
         i.cfop, sum(i.base_calculo_icms), sum(i.valor_icms), i.aliquota_icms, i.aliquota_icms
  FROM demo_item i JOIN demo_doc d ON d.n = i.n
  WHERE d.tipo_documento = 1 AND d.situacao = 'A'
  GROUP BY d.id_nota_fiscal, i.cfop, i.aliquota_icms,
           CASE WHEN i.cst_icms IN (40, 41) THEN 2 WHEN i.cst_icms IN (10, 60) THEN 5 WHEN i.base_calculo_icms > 0 THEN 1 ELSE 3 END
  UNION ALL
  SELECT d.id_nota_fiscal, 2, 1, i.cfop, sum(i.base_calculo_ipi), sum(i.valor_ipi), i.aliquota_ipi, NULL
  FROM demo_item i JOIN demo_doc d ON d.n = i.n
  WHERE d.tipo_documento = 1 AND d.situacao = 'A' AND i.valor_ipi > 0
  GROUP BY d.id_nota_fiscal, i.cfop, i.aliquota_ipi;

  -- Book observations: rate differential, FUNDERSUL, tax substitution, energy credit, others, and
  -- the presumed credit the invoice states (its adjustment lines in the file follow an observation).
  INSERT INTO torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao, tipo_ajuste_observacao)
  SELECT demo.reserva('OBS', 0, 0) + row_number() OVER (ORDER BY o.id_nota_fiscal, o.ordem), o.id_nota_fiscal, o.descricao, o.tipo
  FROM (
    SELECT d.id_nota_fiscal, 1 AS ordem,
           'Dif. Aliquota no vr de R$ ' || replace(to_char(sum(i.valor_icms_diferencial), 'FM999999990.00'), '.', ',') AS descricao, 'DA' AS tipo
    FROM demo_doc d JOIN demo_item i ON i.n = d.n
    WHERE i.valor_icms_diferencial > 0 GROUP BY d.id_nota_fiscal
    UNION ALL
    SELECT DISTINCT d.id_nota_fiscal, 2, 'Recolhimento da contribuição destinada ao FUNDERSUL', 'FU'
    FROM demo_doc d JOIN demo_item i ON i.n = d.n WHERE i.valor_fundersul > 0
    UNION ALL
    SELECT d.id_nota_fiscal, 3,
           'ICMS retido por substituição tributária: R$ ' || replace(to_char(sum(i.valor_icms_st), 'FM999999990.00'), '.', ','), 'ST'
    FROM demo_doc d JOIN demo_item i ON i.n = d.n
    WHERE i.valor_icms_st > 0 AND demo.rf(p_seed, 180, v_mes, d.n) < 0.3 GROUP BY d.id_nota_fiscal
    UNION ALL
    SELECT d.id_nota_fiscal, 4, 'Crédito de ICMS da energia elétrica consumida no processo industrial', 'EE'
    FROM demo_doc d WHERE d.modelo IN ('06', '66') AND d.industrial
    UNION ALL
    SELECT d.id_nota_fiscal, 5,
           (ARRAY['Mercadoria entregue em armazém de terceiros', 'Operação conforme pedido de compra do cliente',
                  'Retirada pelo próprio destinatário', 'Documento escriturado conforme regime especial'])[1 + demo.ri(p_seed, 181, v_mes, d.n, 4)::int], 'OU'
    FROM demo_doc d WHERE d.modelo IN ('55', '57') AND d.situacao = 'A' AND demo.rf(p_seed, 182, v_mes, d.n) < 0.03
    UNION ALL
    SELECT d.id_nota_fiscal, 6,
           'Crédito presumido de ICMS no vr de R$ ' || replace(to_char(sum(i.valor_credito_presumido), 'FM999999990.00'), '.', ','), 'CP'
    FROM demo_doc d JOIN demo_item i ON i.n = d.n
    WHERE i.valor_credito_presumido > 0 GROUP BY d.id_nota_fiscal
  ) o;
  PERFORM demo.reserva('OBS', (SELECT count(*) FROM torva_fis.observacao_livro o JOIN demo_doc d ON d.id_nota_fiscal = o.id_nota_fiscal), 0);
  -- The observations the module writes itself (CAT 66) take their ids from the sequence.
  PERFORM setval('torva_fis.sq_observacao_livro', greatest((SELECT max(id_observacao_livro) FROM torva_fis.observacao_livro), 1));
END
$$;
