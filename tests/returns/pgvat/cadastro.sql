-- The PGVAT fixture, January 2024. Companies: 80 (PA, head of the group, CEP with a city), 81 (a
-- second code of its registration group), 82 (no CEP). Entities: 8801 legal person with a valid
-- SP registration, 8802 natural person, 8803 abroad, 8804 legal person in PE, 8805 exempt, 8806
-- legal person with an invalid registration (the CIAP asset's supplier). Inputs: 9801 C100
-- (two items, one of a quantity truncated to 0), 9802 C500, 9803 D100 (transport, 1356), 9804
-- D500 (communication, 2306), 9805 cancelled, 9806 situation '08', 9807 from abroad (3101),
-- 9808 a credit transfer (1604). Outputs: 9851 C100 (its material's main product with freight,
-- and a product that is not the main one), 9852 C400, 9853 denied, 9854 of company 81, exported
-- (type 31 with its key). Asset 8901 entered in December with a CIAP row in January. Assessment
-- 9890 of 80 with a credit and a debit item; 9891 an empty February; 9892 of company 82.
delete from torva.clausula_in;
delete from torva_nfe.temp_inscricao_estadual_0150;
delete from torva.config_torva;
delete from torva_fis.apuracao_icms_item where id_apuracao_icms between 9890 and 9899;
delete from torva_fis.apuracao_icms where id_apuracao_icms between 9890 and 9899;
delete from torva_fis.historico_icms where id_historico_icms in (9881, 9882);
delete from torva_fis.conta_corrente_ciap where id_bem = 8901;
delete from torva_fis.bem where id_bem = 8901;
delete from torva_mat.item_entrada where sequencial_item_entrada = 8911;
delete from torva_mat.nota_entrada where sequencial_nota_entrada = 8921;
delete from torva_mat.fornecedor where codigo_fornecedor = 8931;
delete from torva_ven.container where id_container = 8941;
delete from torva_ven.invoice where id_invoice = 8942;
delete from torva_ven.ordem_venda where id_ordem_venda = 8943;
delete from torva_ven.pedido where sequencial_pedido = 8944;
delete from torva_mat.nota_saida where sequencial_nota_saida between 8951 and 8959;
delete from torva_nfe.item_nota where id_nota_fiscal between 9800 and 9899;
delete from torva_nfe.nota_fiscal where id_nota_fiscal between 9800 and 9899;
delete from torva_fin.cliente where codigo_cliente in (8961, 8962);
delete from torva_ven.produto where sequencial_produto between 8971 and 8979;
delete from torva_mat.material where codigo_material between 8501 and 8509;
delete from torva_fis.classificacao_fiscal where id_classificacao_fiscal = 8981;
delete from torva_fis.tipo_item_efd where id_tipo_item_efd in (8982, 8983);
delete from torva_ven.entidade where id_entidade between 8801 and 8809;
delete from torva_fis.pais where id_pais in (8991, 8992);
delete from torva_fin.cep where cep in ('66010-000', '50010-000');
delete from torva_fin.cidade where id_cidade in (8993, 8994);
delete from torva_fis.empresa where codigo_empresa in (80, 81, 82);

insert into torva.config_torva (validar_inscricao_estadual) values (0);
insert into torva_fin.cidade (id_cidade, codigo_municipio_ibge, uf, descricao) values
  (8993, 1501402, 'PA', 'BELÉM'), (8994, 2611606, 'PE', 'RECIFE');
insert into torva_fin.cep (cep, codigo_cidade) values ('66010-000', 8993), ('50010-000', 8994);
insert into torva_fis.pais (id_pais, codigo_bacen) values (8991, '1058'), (8992, '249');
insert into torva_fis.empresa (codigo_empresa, razao_social, tipo_pessoa, cgc, inscricao_estadual, uf, cep, cidade) values
  (80, 'PARAENSE CARNES LTDA', 'J', '12.345.678/0001-95', '15.123.456-7', 'PA', '66010-000', 'BELÉM'),
  (81, 'PARAENSE CARNES LTDA - DEPÓSITO', 'J', '12.345.678/0001-95', '15.123.456-7', 'PA', '66010-000', 'BELÉM'),
  (82, 'SEM CEP LTDA', 'J', '98.765.432/0001-10', '15.999.999-9', 'PA', null, null);
insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, rg_inscricao, tipo_entidade, uf, cep,
                                endereco, numero, bairro, fone, id_pais) values
  (8801, 8801, '  FRIGORÍFICO PAULISTA LTDA ', '11.444.777/0001-61', '110.042.490.114', 'J', 'SP', '66010-000',
   'RUA UM', '12345678901', 'CENTRO', '9133334444', 8991),
  (8802, 8802, 'JOSÉ PRODUTOR', '123.456.789-09', '15.000.001-0', 'F', 'PA', '66010-000', 'ESTRADA', 'S/N', 'RURAL', null, null),
  (8803, 8803, 'BUYER ABROAD INC', null, null, 'E', 'EX', null, 'MAIN STREET', '1', 'DOWNTOWN', '001555', 8992),
  (8804, 8804, 'PERNAMBUCO COMÉRCIO LTDA', '22.333.444/0001-05', '032141840', 'J', 'PE', '50010-000', 'AV DOIS', '2',
   'BOA VISTA', null, 8991),
  (8805, 8805, 'ISENTA LTDA', '33.444.555/0001-81', 'Isento', 'J', 'PA', '66010-000', 'RUA TRES', '3', 'CENTRO', null, null),
  (8806, 8806, 'FORNECEDOR INVÁLIDO LTDA', '44.555.666/0001-07', '999', 'J', 'SP', '66010-000', 'RUA QUATRO', '4',
   'CENTRO', null, null);
insert into torva_fin.cliente (codigo_cliente, id_entidade) values (8961, 8801), (8962, 8804);
insert into torva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_ncm) values (8981, '0201.30.00');
insert into torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd) values (8982, '04'), (8983, '07');
insert into torva_mat.material (codigo_material, nome, codigo_unidade_medida, id_tipo_item_efd, id_classificacao_fiscal) values
  (8501, 'CARNE BOVINA', 'KG', 8982, 8981),
  (8502, 'EMBALAGEM', 'UN', 8982, null),
  (8503, 'ENERGIA ELÉTRICA', 'KWH', 8983, null),
  (8504, 'FRETE', 'UN', 8982, null),
  (8505, 'TELEFONIA', 'UN', 8982, null),
  (8506, 'MÁQUINA', 'UN', 8982, null);
insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao) values
  (8971, 'P1', 8501, 1, 'CARNE BOVINA CONGELADA'),
  (8972, 'P2', 8501, 0, 'CARNE BOVINA RESFRIADA');

insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, cod_sit, serie,
    numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, codigo_chave, chave_acesso,
    valor_total, origem) values
  (9801, 80, 0, 1, 'A', null, '1', 1001, '2024-01-02', '2024-01-03', 8801, '55', '01', null, 1500.00, 'N'),
  (9802, 80, 0, 1, 'A', null, 'A B', 1002, '2024-01-04', '2024-01-04', 8802, '06', '6', null, 80.00, 'N'),
  (9803, 80, 0, 1, 'A', null, '1', 1003, '2024-01-05', '2024-01-05', 8801, '57', '57', null, 50.00, 'N'),
  (9804, 81, 0, 1, 'A', null, '1', 1004, '2024-01-06', '2024-01-06', 8804, '21', '21', null, 30.00, 'N'),
  (9805, 80, 0, 1, 'C', null, '1', 1005, '2024-01-07', '2024-01-07', 8801, '55', '01', null, 999.00, 'N'),
  (9806, 80, 0, 1, 'A', '08', '1', 1006, '2024-01-08', '2024-01-09', 8805, '55', '01', null, 70.00, 'N'),
  (9807, 80, 0, 1, 'A', null, '1', 1234567890, '2023-12-28', '2024-01-10', 8803, '55', '01', null, 200.00, 'N'),
  (9808, 80, 0, 0, 'A', null, '1', 1008, '2024-01-11', '2024-01-11', 8801, '55', '32', '15240112345678000195550010000010081000010080', 10.00, 'N'),
  (9810, 80, 0, 1, 'A', null, '1', 1010, '2023-12-10', '2023-12-10', 8806, '55', '01', null, 5000.00, 'N'),
  (9851, 80, 1, 0, 'A', null, '1', 2001, '2024-01-15', '2024-01-15', 8804, '55', '01', null, 1110.00, 'N'),
  (9852, 80, 1, 0, 'A', null, 'ECF', 2002, '2024-01-16', '2024-01-16', 8802, '02', '02', null, 20.00, 'N'),
  (9853, 80, 1, 0, 'G', null, '1', 2003, '2024-01-17', '2024-01-17', 8801, '55', '01', null, 40.00, 'N'),
  (9854, 81, 1, 0, 'A', null, '2', 2004, '2024-01-18', '2024-01-18', 8803, '55', '31', '15240112345678000195550020000020041000020040', 3000.00, 'N');
insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, descricao, ncm,
    unidade_medida, quantidade, cfop, total_item, valor_frete, base_calculo_icms, aliquota_icms, valor_icms) values
  (98011, 9801, 'P1', 8501, 'CARNE', null, 'KG', 10.5678, 1101, 1000.00, null, 1000.00, 12.999, 129.99),
  (98012, 9801, null, 8502, 'CAIXA', null, 'UN', 0.0004, 1101, 500.00, null, 500.00, 12, 60.00),
  (98021, 9802, null, 8503, 'ENERGIA', null, 'KWH', 100, 1253, 80.00, null, 80.00, 17, 13.60),
  (98031, 9803, null, 8504, 'FRETE', null, 'UN', 1, 1356, 50.00, null, 50.00, 12, 6.00),
  (98041, 9804, null, 8505, 'TELEFONE', null, 'UN', 1, 2306, 30.00, null, 30.00, 17, 5.10),
  (98051, 9805, 'P1', 8501, 'CARNE', null, 'KG', 5, 1101, 999.00, null, 999.00, 12, 119.88),
  (98061, 9806, 'P1', 8501, 'CARNE', null, 'KG', 1, 1101, 70.00, null, 70.00, 12, 8.40),
  (98071, 9807, 'M8502', 8502, 'BOX', null, 'UN', 2, 3101, 200.00, null, 0, 0, 0),
  (98081, 9808, null, null, 'TRANSFERENCIA', null, null, 1, 1604, 10.00, null, 10.00, 17, 1.70),
  (98101, 9810, null, 8506, 'MAQUINA', null, 'UN', 1, 1551, 5000.00, null, 5000.00, 12, 600.00),
  (98511, 9851, 'P1', 8501, 'CARNE', null, 'KG', 20.1239, 6101, 1000.00, 10.00, 1000.00, 12, 120.00),
  (98512, 9851, 'P2', 8501, 'CARNE RESFRIADA', null, 'KG', 1, 6101, 100.00, null, 100.00, 12, 12.00),
  (98521, 9852, 'P1', 8501, 'CARNE', null, 'KG', 1, 5102, 20.00, null, 20.00, 17, 3.40),
  (98531, 9853, 'P1', 8501, 'CARNE', null, 'KG', 1, 5101, 40.00, null, 40.00, 17, 6.80),
  (98541, 9854, 'M8501', 8501, 'BEEF', null, 'KG', 300, 7101, 3000.00, null, 0, 0, 0);
insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido) values
  (8951, 9851, 80, 8962, null), (8954, 9854, 81, null, 8944);
insert into torva_ven.pedido (sequencial_pedido, situacao) values (8944, 'F');
insert into torva_ven.ordem_venda (id_ordem_venda, pais_destino, codigo_empresa) values (8943, 8992, 81);
insert into torva_ven.invoice (id_invoice, id_ordem_venda, data_bl) values (8942, 8943, '2024-01-20');
insert into torva_ven.container (id_container, id_invoice, sequencial_pedido) values (8941, 8942, 8944);

insert into torva_mat.fornecedor (codigo_fornecedor, id_entidade) values (8931, 8806);
insert into torva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, id_nota_fiscal, nota_entrada,
                                    data_emissao, data_entrada) values (8921, 80, 8931, 9810, '1010', '2023-12-10', '2023-12-10');
insert into torva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, id_item_nota, codigo_material) values
  (8911, 8921, 98101, 8506);
insert into torva_fis.bem (id_bem, codigo_empresa, descricao, data_aquisicao, sequencial_item_entrada) values
  (8901, 80, 'MAQUINA', '2023-12-10', 8911);
insert into torva_fis.conta_corrente_ciap (id_bem, numero_parcela, valor, data_referencia) values (8901, 1, 12.50, '2024-01-31');

insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, descricao_fundamentacao_legal) values
  (9881, 'CRÉDITO PRESUMIDO', 'C', 'Decreto 4.676/2001, art. 1º'), (9882, 'DÉBITO', 'D', 'Débito');
insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, data_inicial, data_final, ano, mes) values
  (9890, 80, '2024-01-01', '2024-01-31', 2024, 1),
  (9891, 80, '2024-02-01', '2024-02-29', 2024, 2),
  (9892, 82, '2024-01-01', '2024-01-31', 2024, 1);
insert into torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor) values
  (98901, 9890, 9881, 321.45), (98902, 9890, 9882, 99.00);
