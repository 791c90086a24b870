-- The Mato Grosso do Sul block's fixture, after transporte.sql: company 70 (MS), a branch of
-- company 60 in TORVA_FIS.FILIAL, whose fiscal year 2024 names the accountant MARIA CONTADORA
-- (person register with marks in CPF and telephone). January 2024: a purchase of corn (88 01)
-- and a sale of beef with its output record (88 02), a cattle purchase from a producer, received,
-- weighed and with its producer invoice (88 ST). The developer settings filled.
delete from torva_nfe.item_nota where id_nota_fiscal between 9600 and 9699;
delete from torva_nfe.nota_fiscal where id_nota_fiscal between 9600 and 9699;
delete from torva_mat.nota_saida where sequencial_nota_saida = 99602;
delete from torva_mat.nota_entrada where sequencial_nota_entrada = 9603;
delete from torva_pec.ordem_compra_gado where id_ordem_compra_gado = 9601;
delete from torva_pec.recebimento_gado where id_recebimento_gado = 9601;
delete from torva_pec.pesagem_gado where id_recebimento_gado = 9601;
delete from torva_pec.nota_fiscal_produtor where id_ordem_compra_gado = 9601;
delete from torva_pec.propriedade_rural where id_propriedade_rural = 9601;
delete from torva_fis.filial where id_filial = 91;
delete from torva_fis.configuracao_exercicio where id_configuracao_exercicio = 91;
delete from torva_ven.entidade where id_entidade in (691, 692);
delete from torva_fis.empresa where codigo_empresa = 70;
delete from torva_ven.categoria_pedido where sequencial_categoria_pedido = 27;
delete from torva_mat.categoria_nota_entrada where sequencial_categoria_entrada in (34, 35);
delete from torva.config_torva;

insert into torva.config_torva (desenvolvedor_nome, desenvolvedor_cnpj, desenvolvedor_cpf_tecnico, desenvolvedor_fone,
                                desenvolvedor_email) values
  ('TORVA SISTEMAS LTDA', '11.222.333/0001-81', '111.444.777-35', '(67) 3000-1234', 'suporte@torva.com.br');
insert into torva_fis.empresa (codigo_empresa, razao_social, tipo_pessoa, cgc, inscricao_estadual, uf, cep, cidade,
                               endereco, numero, bairro) values
  (70, 'ZETA MS', 'J', '66.777.888/0002-72', '283.456.789', 'MS', '79002-000', 'CAMPO GRANDE', 'RUA M', '7', 'CENTRO');
insert into torva_fis.filial (id_filial, codigo_empresa, codigo_empresa_filial, codigo_filial, coligada, ativo) values
  (91, 60, 70, 2, 0, 1);
insert into torva_fis.configuracao_exercicio (id_configuracao_exercicio, codigo_empresa, data_inicio, data_final,
                                              contador_nome, contador_crc) values
  (91, 60, '2024-01-01', '2024-12-31', 'MARIA CONTADORA', 'CRC-MS 123');
insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, fone, e_mail) values
  (691, 691, 'MARIA CONTADORA', '111.444.777-35', 'F', 'MS', '(67) 3321-4455', 'maria@contab.com.br'),
  (692, 692, 'JOÃO PRODUTOR', '123.456.789-09', 'F', 'MS', null, null);

insert into torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal, operacao, registro_88, tipo_registro_88)
  values (27, 1, 'V', 1, 'C');
insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, registro_88, tipo_registro_88)
  values (34, 1, 1, 'I');
insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, registro_88st) values (35, 1, 1);
insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
    numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, especie, categoria) values
  (9601, 70, 0, 1, 'A', '1', 601, '2024-01-08', '2024-01-09', 605, '55', 'NFE', 34),
  (9602, 70, 1, 0, 'A', '1', 602, '2024-01-22', '2024-01-22', 601, '55', 'NFE', 27),
  (9603, 70, 0, 1, 'A', '1', 603, '2024-01-10', '2024-01-10', 692, '55', 'NFE', 35);
insert into torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa, id_nota_fiscal,
                                    origem) values (9603, 35, 70, 9603, 'F');
insert into torva_pec.propriedade_rural (id_propriedade_rural, inscricao_produtor, uf) values (9601, '289998887', 'MS');
insert into torva_pec.ordem_compra_gado (id_ordem_compra_gado, id_propriedade_rural) values (9601, 9601);
insert into torva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, sequencial_nota_entrada)
  values (9601, 9601, 9603);
insert into torva_pec.pesagem_gado (id_recebimento_gado, peso_liquido) values (9601, 5400);
insert into torva_pec.nota_fiscal_produtor (id_ordem_compra_gado, id_propriedade_rural, numero_nota_fiscal_produtor)
  values (9601, 9601, '4567');
insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, data_emissao)
  values (99602, 9602, 70, '2024-01-22');
insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, descricao, unidade_medida, quantidade, cfop,
    total_item, valor_contabil, base_calculo_icms, aliquota_icms, valor_icms) values
  (9601, 9601, 'M1', 'MILHO EM GRAO', 'SC', 10, 1102, 500.00, 500.00, 500.00, 12, 60.00),
  (9602, 9602, 'C1', 'CARNE BOVINA', 'KG', 100.5, 5101, 2010.00, 2010.00, 2010.00, 12, 241.20),
  (9603, 9603, 'BOI', 'BOI GORDO', null, 12, 1101, 42000.00, 42000.00, 42000.00, 12, 5040.00);
