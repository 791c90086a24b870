-- The DMA fixture, January 2024. Companies of one registration (12.345.678, BA): 70 (head office in
-- Barreiras, IBGE 2903201), 71 (a second code, not a branch, in Salvador, a long name and a
-- punctuated CNAE), 72 (70's branch proper). Rural parameters of 70 keep a producer's own entry
-- out of the books. Two configurations of 70 cover January (the higher id is taken); the office
-- is in São Paulo. The state table marks MS and MT as 'DE' like BA: they still are other states.
-- Inputs: 9001 BA 1102, 9002 SP 2102 of 71 with ST, 9003 MS 2551 (asset), 9004 abroad 3102,
-- 9005 BA 1556 issued in December, 9006 cancelled, 9007 exempt category (other states only),
-- 9008 producer's own entry, 9009 abroad 3949, 9010 entered in February. Outputs: 9101 BA 5102,
-- 9102 SP contributor 6102 with ST, 9103 SP "ISENTO" 6108, 9104 MT natural person 6108, 9105
-- denied 6949, 9106 situation 'R' 6949 with ST, 9107 export 7949, 9108 unlisted 7667 of 71, 9109
-- exempt category. Assessment 9500 of 70 with one adjustment of each historic class, its totals
-- typed (not closed from these documents, so it is left open: an exporter refuses a closed
-- assessment its documents disagree with).
-- A closed assessment keeps its rows: those of an earlier test are reopened before they go.
update torva_fis.apuracao_icms set data_fechamento = null, usuario_fechamento = null where id_apuracao_icms in (9500);
delete from torva_fis.apuracao_icms_item where id_apuracao_icms = 9500;
delete from torva_fis.apuracao_icms where id_apuracao_icms = 9500;
delete from torva_fis.historico_icms where id_historico_icms between 9601 and 9609;
delete from torva_nfe.item_nota where id_nota_fiscal between 9000 and 9199;
delete from torva_nfe.nota_fiscal where id_nota_fiscal between 9000 and 9199;
delete from torva_fis.configuracao_exercicio where id_configuracao_exercicio in (9699, 9700);
delete from torva_fis.filial where id_filial = 9800;
delete from torva_pec.parametros where codigo_empresa in (70, 71, 72);
delete from torva_fis.empresa where codigo_empresa in (70, 71, 72) or codigo_empresa between 100000 and 199999;
delete from torva_ven.entidade where id_entidade between 9901 and 9908;
delete from torva_ven.categoria_pedido where sequencial_categoria_pedido in (91, 92);
delete from torva_mat.categoria_nota_entrada where sequencial_categoria_entrada in (91, 93);
delete from torva_fin.cep where cep in ('47800-000', '40020-000', '01310-200');
delete from torva_fin.cidade where id_cidade between 9101 and 9103;
delete from torva_mat.estado where uf in ('BA', 'MS', 'MT', 'SP');

insert into torva_mat.estado (uf, codigo_regiao_uf) values ('BA', 'DE'), ('MS', 'DE'), ('MT', 'DE'), ('SP', 'FE');
insert into torva_fin.cidade (id_cidade, codigo_gia, codigo_municipio_ibge, uf, descricao) values
  (9101, 3202, 2903201, 'BA', 'BARREIRAS'), (9102, 1234, 2927408, 'BA', 'SALVADOR'), (9103, 100, 3550308, 'SP', 'SÃO PAULO');
insert into torva_fin.cep (cep, codigo_cidade) values ('47800-000', 9101), ('40020-000', 9102), ('01310-200', 9103);

insert into torva_fis.empresa (codigo_empresa, razao_social, tipo_pessoa, cgc, inscricao_estadual, uf, cep, cidade, cnae) values
  (70, 'BAIANA ALIMENTOS LTDA', 'J', '24.816.073/0001-10', '123456-78', 'BA', '47800-000', 'BARREIRAS', '4639701'),
  (71, 'BAIANA ALIMENTOS LTDA - DEPOSITO DE SALVADOR COM UM NOME LONGO', 'J', '24.816.073/0001-10', '123456-78', 'BA',
   '40020000', 'SALVADOR', '4639-7/01'),
  (72, 'BAIANA FILIAL', 'J', '24.816.073/0001-10', '123456-78', 'BA', '40020-000', 'SALVADOR', '4639701');
insert into torva_fis.filial (id_filial, codigo_empresa, codigo_empresa_filial, codigo_filial, coligada, ativo) values
  (9800, 70, 72, 1, 0, 1);
insert into torva_fis.configuracao_exercicio (id_configuracao_exercicio, codigo_empresa, data_inicio, data_final,
    contador_nome, contador_cpf, contador_crc, cep_escritorio_contabil, end_escritorio_contabil, num_escritorio_contabil,
    bairro_escritorio_contabil, fone_escritorio_contabil) values
  (9699, 70, '2023-07-01', '2024-06-15', 'ANTIGO CONTADOR', '987.654.321-00', 'X', null, null, null, null, null),
  (9700, 70, '2024-01-01', '2024-12-01', 'JOSÉ CONTADOR DA SILVA', '123.456.789-09', 'BA-012345/O', '01310-200',
   'AVENIDA PAULISTA, 1842', '1842', 'BELA VISTA', '(11) 3251-4400');
insert into torva_pec.parametros (codigo_empresa, imprime_imposto_livros) values (70, 0);

insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, rg_inscricao, tipo_entidade, uf) values
  (9901, 9901, 'FORNECEDOR BAIANO', '11.444.777/0001-61', '100000-01', 'J', 'BA'),
  (9902, 9902, 'FORNECEDOR PAULISTA', '11.444.777/0002-42', '110.042.490.114', 'J', 'SP'),
  (9903, 9903, 'FORNECEDOR SUL-MATO-GROSSENSE', '11.444.777/0003-23', '28.000.000-1', 'J', 'MS'),
  (9904, 9904, 'PRODUTOR PAULISTA', '123.456.789-09', null, 'F', 'SP'),
  (9905, 9905, 'CLIENTE ISENTO', '11.444.777/0004-04', 'ISENTO', 'J', 'SP'),
  (9906, 9906, 'EXTERIOR', null, null, 'E', 'EX'),
  (9908, 9908, 'CONSUMIDOR MATO-GROSSENSE', '987.654.321-00', null, 'F', 'MT');
insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, imprime_nota_devolucao,
                                              isenta_valor_contabil) values (91, 1, 0, 0), (93, 1, 0, 1);
insert into torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal, isenta_valor_contabil) values
  (91, 1, 0), (92, 1, 1);

insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
    numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, especie, categoria, origem) values
  (9001, 70, 0, 1, 'A', '1', 1, '2024-01-03', '2024-01-04', 9901, '55', 'NFE', 91, 'N'),
  (9002, 71, 0, 1, 'A', '1', 2, '2024-01-05', '2024-01-05', 9902, '55', 'NFE', 91, 'N'),
  (9003, 70, 0, 1, 'A', '1', 3, '2024-01-06', '2024-01-06', 9903, '55', 'NFE', 91, 'N'),
  (9004, 70, 0, 1, 'A', '1', 4, '2024-01-07', '2024-01-07', 9906, '55', 'NFE', 91, 'N'),
  (9005, 70, 0, 1, 'A', '1', 5, '2023-12-28', '2024-01-02', 9901, '55', 'NFE', 91, 'N'),
  (9006, 70, 0, 1, 'C', '1', 6, '2024-01-08', '2024-01-08', 9901, '55', 'NFE', 91, 'N'),
  (9007, 70, 0, 1, 'A', '1', 7, '2024-01-09', '2024-01-09', 9902, '55', 'NFE', 93, 'N'),
  (9008, 70, 0, 1, 'A', '1', 8, '2024-01-10', '2024-01-10', 9904, '55', 'NFE', 91, 'FE'),
  (9009, 70, 0, 1, 'A', '1', 9, '2024-01-11', '2024-01-11', 9906, '55', 'NFE', 91, 'N'),
  (9010, 70, 0, 1, 'A', '1', 10, '2024-01-30', '2024-02-01', 9901, '55', 'NFE', 91, 'N'),
  (9101, 70, 1, 0, 'A', '1', 101, '2024-01-15', '2024-01-15', 9901, '55', 'NFE', 91, 'N'),
  (9102, 70, 1, 0, 'A', '1', 102, '2024-01-16', '2024-01-16', 9902, '55', 'NFE', 91, 'N'),
  (9103, 70, 1, 0, 'A', '1', 103, '2024-01-17', '2024-01-17', 9905, '55', 'NFE', 91, 'N'),
  (9104, 70, 1, 0, 'A', '1', 104, '2024-01-18', '2024-01-18', 9908, '55', 'NFE', 91, 'N'),
  (9105, 70, 1, 0, 'G', '1', 105, '2024-01-19', '2024-01-19', 9902, '55', 'NFE', 91, 'N'),
  (9106, 70, 1, 0, 'R', '1', 106, '2024-01-20', '2024-01-20', 9902, '55', 'NFE', 91, 'N'),
  (9107, 70, 1, 0, 'A', '1', 107, '2024-01-21', '2024-01-21', 9906, '55', 'NFE', 91, 'N'),
  (9108, 71, 1, 0, 'A', '1', 108, '2024-01-22', '2024-01-22', 9906, '55', 'NFE', 91, 'N'),
  (9109, 70, 1, 0, 'A', '1', 109, '2024-01-23', '2024-01-23', 9901, '55', 'NFE', 92, 'N');
insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade, cfop, total_item,
    valor_contabil, base_calculo_icms, valor_icms_isentas, valor_icms_outras, base_calculo_st, valor_icms_st) values
  (1, 9001, 'P1', 1, 1102, 1000.00, 1000.00, 1000.00, null, null, null, null),
  (2, 9002, 'P1', 1, 2102, 500.00, 500.00, 500.00, null, null, 100.00, 18.00),
  (3, 9003, 'P2', 1, 2551, 300.00, 300.00, 300.00, null, null, null, null),
  (4, 9004, 'P3', 1, 3102, 200.00, 200.00, 200.00, null, 5.00, null, null),
  (5, 9005, 'P4', 1, 1556, 40.00, 40.00, null, 40.00, null, null, null),
  (6, 9006, 'P1', 1, 1949, 25.00, 25.00, 25.00, null, null, null, null),
  (7, 9007, 'P1', 1, 2949, 99.00, 99.00, null, null, 99.00, null, null),
  (8, 9008, 'P5', 1, 2101, 150.00, 150.00, 150.00, null, null, null, null),
  (9, 9009, 'P3', 1, 3949, 10.00, 10.00, null, null, null, null, null),
  (10, 9010, 'P1', 1, 1102, 777.00, 777.00, 777.00, null, null, null, null),
  (11, 9101, 'P1', 1, 5102, 2000.00, 2000.00, 2000.00, null, null, null, null),
  (12, 9102, 'P1', 1, 6102, 800.00, 800.00, 800.00, null, null, 300.00, 36.00),
  (13, 9103, 'P1', 1, 6108, 100.00, 100.00, 100.00, null, null, null, null),
  (14, 9104, 'P1', 1, 6108, 120.00, 120.00, 120.00, null, null, null, null),
  (15, 9105, 'P1', 1, 6949, 60.00, 60.00, 60.00, null, null, null, null),
  (16, 9106, 'P1', 1, 6949, 70.00, 70.00, null, null, 70.00, 50.00, 6.00),
  (17, 9107, 'P1', 1, 7949, 400.00, 400.00, null, null, 400.00, null, null),
  (18, 9108, 'P1', 1, 7667, 30.00, 30.00, null, null, null, null, null),
  (19, 9109, 'P1', 1, 5102, 55.00, 55.00, 55.00, null, null, null, null);

insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno) values
  (9601, 'OUTROS DÉBITOS', 'D', 0), (9602, 'ESTORNO DE DÉBITO', 'D', 1),
  (9603, 'OUTROS CRÉDITOS', 'C', 0), (9604, 'ESTORNO DE CRÉDITO', 'C', 1);
insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, ano, mes, data_inicial, data_final,
    valor_saida, valor_entrada, estorno_credito, estorno_debito, saldo_credor_periodo_anterior, deducao, total_debito,
    total_credito, imposto_recolher, saldo_devedor, saldo_credor_transportar, usuario_fechamento, data_fechamento) values
  (9500, 70, 'P', 2024, 1, '2024-01-01', '2024-01-31', 360.00, 180.00, 10.00, 5.00, 20.00, null, 380.00, 229.50, 150.50,
   150.50, 0, null, null);
insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor) values
  (95001, 9500, 9601, 15.00), (95002, 9500, 9602, 99.00), (95003, 9500, 9603, 8.00), (95004, 9500, 9604, 77.00);
