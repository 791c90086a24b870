-- The GRF block's fixture, after cadastro.sql: company 80 (SP) and 81 (RJ, no documents). Inputs
-- of January 2024 under a GRF category from supplier 801: 701 (NF-e, items P1 at CFOP 1102, P2 at
-- 2102 with ST, P1 again; freight CIF by carrier 801 with the invoice's own plate), 702 (model 01,
-- the carrier's plate), 703 (no carrier, a mode without plates). P1 has a GRF product code.
delete from torva_nfe.item_nota where id_nota_fiscal between 9700 and 9799;
delete from torva_nfe.nota_fiscal where id_nota_fiscal between 9700 and 9799;
delete from torva_mat.nota_entrada where sequencial_nota_entrada between 9700 and 9799;
delete from torva_mat.fornecedor where codigo_fornecedor = 801;
delete from torva_ven.transportadora where codigo_transportadora = 801;
delete from torva_mat.modalidade_transporte where codigo_modalidade_transporte in (1, 9);
delete from torva_fis.produto_sefaz_grf where codigo_material in (8001, 8002);
delete from torva_ven.entidade where id_entidade = 801;
delete from torva_fis.empresa where codigo_empresa in (80, 81);
delete from torva_mat.categoria_nota_entrada where sequencial_categoria_entrada = 36;

insert into torva_fis.empresa (codigo_empresa, razao_social, tipo_pessoa, cgc, inscricao_estadual, uf, cep, cidade,
                               endereco, numero, bairro) values
  (80, 'ETA PAULISTA LTDA', 'J', '77.888.999/0001-00', '777.888.999', 'SP', '01310-100', 'SÃO PAULO', 'RUA E', '8', 'CENTRO'),
  (81, 'ETA RIO LTDA', 'J', '77.888.999/0002-81', '77.888.99', 'RJ', '20000-000', 'RIO DE JANEIRO', 'RUA R', '8', 'CENTRO');
insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, rg_inscricao, tipo_entidade, uf) values
  (801, 801, 'FORNECEDOR GRF', '12.345.678/0001-95', '123.456.789.110', 'J', 'SP');
insert into torva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social, cgc, uf) values
  (801, 801, 'FORNECEDOR GRF', '12.345.678/0001-95', 'SP');
insert into torva_ven.transportadora (codigo_transportadora, cgc, uf, inscricao_estadual, placa_veiculo, uf_placa) values
  (801, '98.765.432/0001-98', 'SP', '111.222.333.444', 'ABC 1234', 'SP');
insert into torva_mat.modalidade_transporte (codigo_modalidade_transporte, utiliza_placa) values (1, 1), (9, 0);
insert into torva_fis.produto_sefaz_grf (codigo_material, codigo_produto_grf) values (8001, '1234567890');
insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, registro_88_grf) values (36, 1, 1);

insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
    numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, especie, categoria) values
  (9701, 80, 0, 1, 'A', '1', 701, '2024-01-04', '2024-01-05', 801, '55', 'NFE', 36),
  (9702, 80, 0, 1, 'A', '1', 702, '2024-01-11', '2024-01-12', 801, '01', 'NF', 36),
  (9703, 80, 0, 1, 'A', '1', 703, '2024-01-19', '2024-01-20', 801, '55', 'NFE', 36);
insert into torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa,
    codigo_fornecedor, id_nota_fiscal, nota_entrada, serie, especie, data_livro, situacao, tipo_frete, placa_veiculo,
    uf_placa, codigo_transportadora, codigo_modalidade_transporte) values
  (9701, 36, 80, 801, 9701, '701', '1', 'NFE', '2024-01-05', 'A', 'C', 'XYZ 9876', 'MG', 801, null),
  (9702, 36, 80, 801, 9702, '702', '1', 'NF', '2024-01-12', 'A', 'F', null, null, 801, 1),
  (9703, 36, 80, 801, 9703, '703', '1', 'nfe', '2024-01-20', 'A', null, 'QQQ1111', 'SP', null, 9);
insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, quantidade, cfop,
    total_item, base_calculo_st, valor_icms_st) values
  (9701, 9701, 'P1', 8001, 10, 1102, 100.00, 100.00, 18.00),
  (9702, 9701, 'P2', 8002, 2, 2102, 50.00, 50.00, 9.00),
  (9703, 9701, 'P1', 8001, 1, 1102, 10.00, null, null),
  (9704, 9702, 'P2', 8002, 1, 1102, 25.00, null, null),
  (9705, 9703, 'P1', 8001, 1, 1102, 10.00, null, null);
