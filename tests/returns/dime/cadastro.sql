-- The DIME fixture, January 2024. Companies: 60 (SC, head office, registration 251.234.567, rural
-- parameters that keep a producer's own entry out of the books), 61 (a second code of its group,
-- not a branch, no parameters), 62 (of the group, registered as 60's branch). Accountant of 60 with
-- a punctuated CPF. Inputs: 9001 (60, 1102), 9002 (61, 1102 too), 9003 (producer's entry, not a
-- return: its value goes to "outras"), 9004 (producer's entry that is a return: its tax counts),
-- 9005 (cancelled), 9006 (category kept out of the accounting value), 9007 (import, state "EX").
-- Outputs: 9101 (60, 5102 and 5405), 9102 (a purchase return 5602), 9103 (denied). Assessment
-- 9500 of 60 with one adjustment of each historic class, its totals typed (not closed from these
-- documents, so it is left open: an exporter refuses a closed assessment its documents disagree
-- with). Tax rows of book inputs 9201 (one repeated) and 9202 (cancelled) for quadro 51.
-- A closed assessment keeps its rows: those of an earlier test are reopened before they go.
update torva_fis.apuracao_icms set data_fechamento = null, usuario_fechamento = null where id_apuracao_icms in (9500);
delete from torva.clausula_in;
-- what substituicao.sql adds
delete from torva_fis.apuracao_icms_st where id_apuracao_icms = 9500;
delete from torva_fis.tributacao_saida where sequencial_nota_saida between 9401 and 9407;
delete from torva_mat.item_nota_servico where sequencial_nota_saida between 9401 and 9407;
delete from torva_mat.item_nota_devolucao where id_entrada_nota_devolucao = 9601;
delete from torva_mat.entrada_nota_devolucao where id_entrada_nota_devolucao = 9601;
delete from torva_mat.nota_devolucao where id_nota_devolucao = 9501;
delete from torva_ven.item_saida_produto where id_item_nota in (50, 51);
delete from torva_mat.nota_saida where sequencial_nota_saida between 9401 and 9407;
delete from torva_ven.produto where sequencial_produto in (9901, 9902);
delete from torva_mat.material where codigo_material = 9901;
delete from torva_mat.fornecedor where codigo_fornecedor = 9901;
delete from torva_fin.cliente where codigo_cliente = 9901;
delete from torva_ven.categoria_pedido where sequencial_categoria_pedido in (93, 94, 95);
delete from torva_fis.apuracao_icms_item where id_apuracao_icms = 9500;
delete from torva_fis.apuracao_icms where id_apuracao_icms = 9500;
delete from torva_fis.historico_icms where id_historico_icms between 9601 and 9604;
delete from torva_nfe.item_nota where id_nota_fiscal between 9000 and 9199;
delete from torva_nfe.nota_fiscal where id_nota_fiscal between 9000 and 9199;
delete from torva_mat.tributacao_entrada where sequencial_nota_entrada in (9201, 9202);
delete from torva_mat.nota_entrada where sequencial_nota_entrada in (9201, 9202);
delete from torva_fis.configuracao_exercicio where id_configuracao_exercicio = 9700;
delete from torva_fis.filial where id_filial = 9800;
delete from torva_pec.parametros where codigo_empresa in (60, 61, 62);
delete from torva_fis.empresa where codigo_empresa in (60, 61, 62);
delete from torva_ven.entidade where id_entidade between 9901 and 9903;
delete from torva_ven.categoria_pedido where sequencial_categoria_pedido in (91, 92);
delete from torva_mat.categoria_nota_entrada where sequencial_categoria_entrada in (91, 92, 93);

insert into torva_fis.empresa (codigo_empresa, razao_social, tipo_pessoa, cgc, inscricao_estadual, uf, cep, cidade) values
  (60, 'CATARINENSE ALIMENTOS LTDA', 'J', '82.333.444/0001-10', '251.234.567', 'SC', '88010-000', 'FLORIANÓPOLIS'),
  (61, 'CATARINENSE ALIMENTOS LTDA - DEPÓSITO COM UM NOME QUE PASSA DE CINQUENTA LETRAS', 'J', '82.333.444/0001-10',
   '251.234.567', 'SC', '88010-000', 'FLORIANÓPOLIS'),
  (62, 'CATARINENSE FILIAL', 'J', '82.333.444/0001-10', '251.234.567', 'SC', '88010-000', 'FLORIANÓPOLIS');
insert into torva_fis.filial (id_filial, codigo_empresa, codigo_empresa_filial, codigo_filial, coligada, ativo) values
  (9800, 60, 62, 1, 0, 1);
insert into torva_fis.configuracao_exercicio (id_configuracao_exercicio, codigo_empresa, data_inicio, data_final,
                                              contador_nome, contador_cpf) values
  (9700, 60, '2024-01-15', '2024-12-15', 'MARIA CONTADORA', '123.456.789-09');
insert into torva_pec.parametros (codigo_empresa, imprime_imposto_livros) values (60, 0);

insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, rg_inscricao, tipo_entidade, uf) values
  (9901, 9901, 'FORNECEDOR SC', '11.444.777/0001-61', '250.000.001', 'J', 'SC'),
  (9902, 9902, 'PRODUTOR RURAL', '123.456.789-09', '250.000.002', 'F', 'SC'),
  (9903, 9903, 'FORNECEDOR NO EXTERIOR', null, null, 'E', 'EX');
insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, imprime_nota_devolucao,
                                              isenta_valor_contabil) values
  (91, 1, 0, 0), (92, 1, 1, 0), (93, 1, 0, 1);
insert into torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal, isenta_valor_contabil) values
  (91, 1, 0), (92, 1, 1);

insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
    numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, especie, categoria, origem) values
  (9001, 60, 0, 1, 'A', '1', 1, '2024-01-03', '2024-01-04', 9901, '55', 'NFE', 91, 'N'),
  (9002, 61, 0, 1, 'A', '1', 2, '2024-01-05', '2024-01-05', 9901, '55', 'NFE', 91, 'N'),
  (9003, 60, 0, 1, 'A', '1', 3, '2024-01-06', '2024-01-06', 9902, '55', 'NFE', 91, 'FE'),
  (9004, 60, 0, 1, 'A', '1', 4, '2024-01-07', '2024-01-07', 9902, '55', 'NFE', 92, 'FE'),
  (9005, 60, 0, 1, 'C', '1', 5, '2024-01-08', '2024-01-08', 9901, '55', 'NFE', 91, 'N'),
  (9006, 60, 0, 1, 'A', '1', 6, '2024-01-09', '2024-01-09', 9901, '55', 'NFE', 93, 'N'),
  (9007, 60, 0, 1, 'A', '1', 7, '2024-01-10', '2024-01-10', 9903, '55', 'NFE', 91, 'N'),
  -- issued in December, entered in January: January's book
  (9008, 60, 0, 1, 'A', '1', 8, '2023-12-28', '2024-01-02', 9901, '55', 'NFE', 91, 'N'),
  -- issued in January, entered in February: not January's
  (9009, 60, 0, 1, 'A', '1', 9, '2024-01-30', '2024-02-01', 9901, '55', 'NFE', 91, 'N'),
  (9101, 60, 1, 0, 'A', '1', 101, '2024-01-15', '2024-01-15', 9901, '55', 'NFE', 91, 'N'),
  (9102, 60, 1, 0, 'A', '1', 102, '2024-01-16', '2024-01-16', 9901, '55', 'NFE', 91, 'N'),
  (9103, 60, 1, 0, 'G', '1', 103, '2024-01-17', '2024-01-17', 9901, '55', 'NFE', 91, 'N'),
  (9104, 60, 1, 0, 'A', '1', 104, '2024-01-18', '2024-01-18', 9901, '55', 'NFE', 92, 'N');
insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade, cfop, total_item,
    valor_contabil, base_calculo_icms, aliquota_icms, valor_icms, valor_icms_isentas, valor_icms_outras) values
  (1, 9001, 'P1', 1, 1102, 1000.00, 1000.00, 1000.00, 17, 170.00, null, null),
  (2, 9002, 'P1', 1, 1102, 500.00, 500.00, 500.00, 17, 85.00, null, null),
  (3, 9003, 'P2', 1, 1101, 300.00, 300.00, 300.00, 12, 36.00, null, null),
  (4, 9004, 'P2', 1, 1201, 200.00, 200.00, 200.00, 17, 34.00, 10.00, null),
  (5, 9005, 'P1', 1, 1102, 999.00, 999.00, 999.00, 17, 169.83, null, null),
  (6, 9006, 'P1', 1, 1102, 888.00, 888.00, 888.00, 17, 150.96, null, null),
  (7, 9007, 'P3', 1, 3102, 100.00, 100.00, 100.00, 17, 17.00, null, 5.00),
  (8, 9008, 'P1', 1, 1102, 10.00, 10.00, null, null, null, 10.00, null),
  (9, 9009, 'P1', 1, 1102, 777.00, 777.00, 777.00, 17, 132.09, null, null),
  (10, 9101, 'P1', 1, 5102, 2000.00, 2000.00, 2000.00, 17, 340.00, null, null),
  (11, 9101, 'P4', 1, 5405, 100.00, 100.00, null, null, null, null, 100.00),
  (12, 9102, 'P1', 1, 5602, 50.00, 50.00, 50.00, 17, 8.50, null, null),
  (13, 9103, 'P1', 1, 5102, 60.00, 60.00, 60.00, 17, 10.20, null, null),
  (14, 9104, 'P1', 1, 5102, 70.00, 70.00, 70.00, 17, 11.90, null, null);

insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno) values
  (9601, 'OUTROS DÉBITOS', 'D', 0), (9602, 'ESTORNO DE DÉBITO', 'D', 1),
  (9603, 'OUTROS CRÉDITOS', 'C', 0), (9604, 'ESTORNO DE CRÉDITO', 'C', 1);
insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, ano, mes, data_inicial, data_final,
    valor_saida, valor_entrada, estorno_credito, estorno_debito, saldo_credor_periodo_anterior, total_debito,
    total_credito, imposto_recolher, saldo_credor_transportar, usuario_fechamento, data_fechamento) values
  (9500, 60, 'P', 2024, 1, '2024-01-01', '2024-01-31', 340.00, 306.00, 10.00, 5.00, 20.00, 365.00, 339.00, 26.00, 0,
   null, null);
insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor) values
  (95001, 9500, 9601, 15.00), (95002, 9500, 9602, 99.00), (95003, 9500, 9603, 8.00), (95004, 9500, 9604, 77.00);

insert into torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa, nota_entrada,
                                    serie, data_livro, situacao, valor_total) values
  (9201, 91, 60, '201', '1', '2024-01-20', 'A', 100.00), (9202, 91, 60, '202', '1', '2024-01-21', 'C', 100.00);
insert into torva_mat.tributacao_entrada (sequencial_nota_entrada, codigo_tipo_imposto, codigo_tipo_tributacao,
                                          base_calculo, imposto_creditado) values
  (9201, 11, 1, 50.00, 0), (9201, 2, 1, 0, 7.50), (9201, 2, 1, 0, 7.50), (9201, 1, 5, 0, 3.25), (9201, 1, 1, 0, 0),
  (9202, 11, 1, 40.00, 0);
