-- The DIEF fixture. Company 80 (PA, no trade name, phone "(91) 1234-5678") with an active branch
-- (filial 801, code 1, company 81) and an inactive one (802, code 2, company 82); company 83 is of
-- its registration group (same CNPJ and registration), company 99 is not. Closed assessments
-- 8500 (January 2024, two annex III items, accountant with a dotted CPF) and 8501 (February,
-- nothing moved, accountant with a CNPJ). January's documents: ST inputs from inside (1403) and
-- outside (2403) the state, a plain input (1102), a cancelled one, ST outputs to PA (5405, the
-- document's municipality) and to SP (the company's), a plain output (5102) and one of company 83.
-- Mapped accounts with 2022/2023 balances per branch for the previous-year lines.
-- A closed assessment keeps its rows: those of an earlier test are reopened before they go.
update torva_fis.apuracao_icms set data_fechamento = null, usuario_fechamento = null where id_apuracao_icms in (8500, 8501);
delete from torva.clausula_in;
delete from torva_fis.dief_anexo_iii where id_apuracao_icms in (8500, 8501);
delete from torva_fis.apuracao_icms_item where id_apuracao_icms in (8500, 8501);
delete from torva_fis.apuracao_icms where id_apuracao_icms in (8500, 8501) or codigo_empresa in (80, 83, 99);
delete from torva_fis.historico_icms where id_historico_icms in (8601, 8602, 8603, 8604, 8605);
delete from torva_fis.dief_outras_obrigacoes where id_dief_outras_obrigacoes between 8701 and 8703;
delete from torva_nfe.item_nota where id_nota_fiscal between 8000 and 8199;
delete from torva_nfe.nota_fiscal where id_nota_fiscal between 8000 and 8199;
delete from torva_mat.natureza_operacao where codigo_natureza_operacao in (1102, 1403, 2403, 5102, 5405);
delete from torva_fis.saldo_conta where codigo_conta_contabil between 9001 and 9005;
delete from torva_fis.despesas_contas_dief where codigo_conta_contabil between 9001 and 9005;
delete from torva_fis.estoque_contas_dief where codigo_conta_contabil between 9001 and 9005;
delete from torva_fis.conta_contabil where codigo_conta_contabil between 9001 and 9005;
delete from torva_fis.parametros_despesas_dief where codigo_despesa_dief in (1, 3);
delete from torva_fis.parametros_estoque_dief where codigo_estoque_dief in (1, 3);
delete from torva_fis.configuracao_exercicio where id_configuracao_exercicio = 8900;
delete from torva_fis.filial where id_filial in (801, 802);
delete from torva_fis.empresa where codigo_empresa in (80, 81, 82, 83, 99);
delete from torva_ven.entidade where id_entidade between 8901 and 8904;
delete from torva_fin.cep where cep in ('66010-000', '68740-000', '01001-000');
delete from torva_fin.cidade where id_cidade between 8001 and 8003;

insert into torva_fin.cidade (id_cidade, codigo, codigo_gia, uf, descricao) values
  (8001, 1501402, 1234, 'PA', 'BELÉM'), (8002, 1502400, 5678, 'PA', 'CASTANHAL'), (8003, 3550308, null, 'SP', 'SÃO PAULO');
insert into torva_fin.cep (cep, codigo_cidade) values ('66010-000', 8001), ('68740-000', 8002), ('01001-000', 8003);
insert into torva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, tipo_pessoa, cgc, inscricao_estadual, uf, cep,
                               endereco, bairro, fone, e_mail) values
  (80, 'PARAENSE ALIMENTOS LTDA', null, 'J', '11.222.333/0001-81', '15.123.456-7', 'PA', '66010-000',
   'AV PRESIDENTE VARGAS, 1234', 'CAMPINA', '(91) 1234-5678', 'fiscal@paraense.com.br'),
  (81, 'PARAENSE FILIAL CASTANHAL', null, 'J', '11.222.333/0002-62', '15.222.333-4', 'PA', '68740-000', null, null, null, null),
  (82, 'PARAENSE FILIAL ANTIGA', null, 'J', '11.222.333/0003-43', '15.333.444-5', 'PA', '68740-000', null, null, null, null),
  (83, 'PARAENSE ALIMENTOS LTDA - DEPÓSITO', null, 'J', '11.222.333/0001-81', '15.123.456-7', 'PA', '66010-000',
   null, null, null, null),
  (99, 'OUTRA EMPRESA', null, 'J', '99.888.777/0001-66', '15.999.888-7', 'PA', '66010-000', null, null, null, null);
insert into torva_fis.filial (id_filial, codigo_empresa, codigo_empresa_filial, codigo_filial, coligada, ativo) values
  (801, 80, 81, 1, 0, 1), (802, 80, 82, 2, 0, 0);
insert into torva_fis.configuracao_exercicio (id_configuracao_exercicio, codigo_empresa, data_inicio, data_final,
    contador_nome, contador_cpf, contador_crc, contador_email, contador_fone, contador_uf) values
  (8900, 80, '2024-01-01', '2024-12-31', 'MARIA CONFIGURADA', '987.654.321-00', 'PA999', 'maria@conta.com',
   '(91) 3333-4444', 'PA');

insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
  (8901, 8901, 'DISTRIBUIDORA CASTANHAL', '44.555.666/0001-99', 'J', 'PA', '68740-000'),
  (8902, 8902, 'JOAO PRODUTOR', '123.456.789-09', 'F', 'PA', null),
  (8903, 8903, 'ATACADO PAULISTA', '77.888.999/0001-00', 'J', 'SP', '01001-000'),
  (8904, 8904, 'FORNECEDOR BELEM', '22.333.444/0001-55', 'J', 'PA', null);
insert into torva_mat.natureza_operacao (codigo_natureza_operacao, nome, operacao, operacao_st_dief) values
  (1102, 'COMPRA', 'E', null), (1403, 'COMPRA ST', 'E', 1), (2403, 'COMPRA ST FORA', 'E', 4),
  (5102, 'VENDA', 'S', null), (5405, 'VENDA ST', 'S', 1);

insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
    numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo) values
  (8001, 80, 0, 1, 'A', '1', 1, '2024-01-03', '2024-01-04', 8901, '55'),
  (8002, 80, 0, 1, 'A', '1', 2, '2024-01-05', '2024-01-05', 8903, '55'),
  (8003, 80, 0, 1, 'A', '1', 3, '2024-01-06', '2024-01-06', 8904, '55'),
  (8004, 80, 0, 1, 'C', '1', 4, '2024-01-07', '2024-01-07', 8901, '55'),
  -- issued in December, entered in January: January's
  (8005, 80, 0, 1, 'A', '1', 5, '2023-12-28', '2024-01-02', 8902, '55'),
  (8101, 80, 1, 0, 'A', '1', 101, '2024-01-10', '2024-01-10', 8901, '55'),
  (8102, 80, 1, 0, 'A', '1', 102, '2024-01-11', '2024-01-11', 8902, '55'),
  (8103, 80, 1, 0, 'A', '1', 103, '2024-01-12', '2024-01-12', 8903, '55'),
  (8104, 83, 1, 0, 'A', '1', 104, '2024-01-13', '2024-01-13', 8902, '55'),
  (8105, 99, 1, 0, 'A', '1', 105, '2024-01-13', '2024-01-13', 8902, '55');
insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade, cfop, total_item,
    valor_contabil, base_calculo_icms, valor_icms, valor_icms_isentas, valor_icms_outras, valor_icms_st) values
  (80001, 8001, 'P1', 1, 1403, 1000.00, 1000.00, 1000.00, 170.00, null, null, 50.00),
  (80002, 8002, 'P1', 1, 2403, 500.00, 500.00, 500.00, 35.00, null, null, 20.00),
  (80003, 8003, 'P2', 1, 1102, 200.00, 200.00, 200.00, 34.00, 5.00, 1.50, null),
  (80004, 8004, 'P1', 1, 1403, 999.00, 999.00, 999.00, 169.83, null, null, 9.99),
  (80005, 8005, 'P1', 1, 1403, 100.00, 100.00, 100.00, 17.00, null, null, 10.00),
  (81001, 8101, 'P1', 1, 5405, 800.00, 800.00, null, null, null, 800.00, 40.00),
  (81002, 8102, 'P2', 1, 5102, 2000.00, 2000.00, 2000.00, 340.00, null, null, null),
  (81003, 8103, 'P1', 1, 5405, 100.00, 100.00, null, null, null, 100.00, 5.00),
  (81004, 8104, 'P2', 1, 5102, 50.00, 50.00, 50.00, 8.50, null, null, null),
  (81005, 8105, 'P2', 1, 5102, 70.00, 70.00, 70.00, 11.90, null, null, null);

insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno) values
  (8601, 'OUTROS DÉBITOS', 'D', 0), (8602, 'OUTROS CRÉDITOS', 'C', 0);
insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, ano, mes, data_inicial, data_final,
    valor_saida, valor_entrada, estorno_credito, estorno_debito, saldo_credor_periodo_anterior, total_debito,
    total_credito, saldo_devedor, deducao, imposto_recolher, saldo_credor_transportar, usuario_fechamento,
    data_fechamento, tipo_declaracao_dief, tipo_tributacao_imposto_dief, forma_tributacao_imposto_dief,
    tipo_contribuinte_dief, troca_municipio_dief, nome_contador_dief, cpf_contador_dief, crc_contador_dief,
    email_contador_dief, telefone_contador_dief, uf_contador_dief) values
  (8500, 80, 'P', 2024, 1, '2024-01-01', '2024-01-31', 348.50, 256.00, 4.00, 3.00, 10.00, 372.50, 275.00, 97.50,
   7.50, 90.00, 0, 'TESTE', '2024-02-05 10:00:00', '01', 3, 2, 0, 0, 'JOSE CONTADOR', '123.456.789-09', 'PA12345',
   'jose@contab.com', '(91) 9876-5432', 'PA'),
  (8501, 80, 'P', 2024, 2, '2024-02-01', '2024-02-29', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'TESTE',
   '2024-03-05 10:00:00', '02', 1, 1, 3, 1, 'JOSE CONTADOR', '12.345.678/0001-95', 'PA12345', null, null, 'PA');
-- The items the closed January's summary was frozen from.
insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno) values
  (8603, 'ESTORNO DE CREDITOS', 'C', 1), (8604, 'ESTORNO DE DEBITOS', 'D', 1), (8605, 'DEDUCOES', 'E', 0);
insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, origem) values
  (85001, 8500, 8601, 20.00, 'M'), (85002, 8500, 8602, 6.00, 'M'), (85003, 8500, 8603, 4.00, 'M'),
  (85004, 8500, 8604, 3.00, 'M'), (85005, 8500, 8605, 7.50, 'M');
insert into torva_fis.dief_outras_obrigacoes (id_dief_outras_obrigacoes, codigo, descricao) values
  (8701, 1120, 'ICMS SUBSTITUIÇÃO TRIBUTÁRIA'), (8702, 1295, 'ICMS DIFERENCIAL DE ALÍQUOTA'), (8703, 1113, 'ICMS IMPORTAÇÃO');
insert into torva_fis.dief_anexo_iii (id_dief_anexo_iii, id_apuracao_icms, id_dief_outras_obrigacoes, valor,
                                      ressarcimento, valor_total) values
  (8801, 8500, 8701, 150.00, 10.00, 140.00), (8802, 8500, 8702, 25.50, null, 25.50);

insert into torva_fis.parametros_despesas_dief (codigo_despesa_dief) values (1), (3);
insert into torva_fis.parametros_estoque_dief (codigo_estoque_dief) values (1), (3);
insert into torva_fis.conta_contabil (codigo_conta_contabil, conta, descricao, grupo_contas, tipo_classificacao,
                                      codigo_empresa) values
  (9001, '4.1.1', 'SALÁRIOS', '04', 'D', 80), (9002, '4.1.3', 'ALUGUÉIS', '04', 'C', 83),
  (9003, '1.1.4', 'MERCADORIAS', '01', 'A', 80), (9004, '1.1.5', 'DE TERCEIROS', '01', 'A', 80),
  (9005, '4.1.1', 'SALÁRIOS DE OUTRA', '04', 'D', 99);
insert into torva_fis.despesas_contas_dief (codigo_conta_contabil, codigo_despesa_dief) values
  (9001, 1), (9002, 3), (9005, 1);
insert into torva_fis.estoque_contas_dief (codigo_conta_contabil, codigo_estoque_dief) values (9003, 1), (9004, 3);
insert into torva_fis.saldo_conta (codigo_conta_contabil, data, id_filial, total_debito, total_credito) values
  (9001, '2022-12-31', null, 1000.00, 0), (9001, '2022-12-31', 801, 200.00, 0), (9001, '2022-12-31', 802, 5000.00, 0),
  (9001, '2023-06-30', null, 300.00, 50.00), (9001, '2023-06-30', 801, 100.00, 0), (9001, '2023-06-30', 802, 999.00, 0),
  (9001, '2024-01-15', null, 77.00, 0),
  (9002, '2023-03-31', 0, 400.25, 0),
  (9003, '2022-12-31', null, 5000.00, 0), (9003, '2023-12-31', null, 0, 1000.00),
  (9004, '2022-12-31', 801, 700.00, 0), (9004, '2023-05-05', 801, 300.00, 0),
  (9005, '2022-12-31', null, 888.00, 0);
