-- The Sintegra fixture. Companies: 10 (SP head office, registration 012.345.678), 11 (a second
-- code of its group, not a branch), 9 (of the same group, registered as a branch), 20 (RO, no
-- telephone, complement or contact, no documents), 30 (a registration with letters), 40 (a
-- negative ICMS base), 50 (an accounting value too long for its field). Counterparts: 601 CNPJ,
-- 602 CPF, 603 none, 604 abroad, 605 "SSP/MS" in MS, 606 "I S E N T O". Documents of January
-- 2024: outputs 7001 (two CFOPs, one at two rates, ST, IPI, accessory expenses), 7002
-- (complement), 7003 (cancelled), 7004 (export); inputs 8001 (company 11, GRF, IPI, freight and
-- discount), 8002 (no CFOP: the type-54 side file), 8003 (MS, ST).
delete from torva.clausula_in;
delete from torva_nfe.item_nota where id_nota_fiscal between 7000 and 8999;
delete from torva_nfe.nota_fiscal where id_nota_fiscal between 7000 and 8999;
delete from torva_fis.filial where id_filial = 90;
delete from torva_fis.empresa where codigo_empresa in (9, 10, 11, 20, 30, 40, 50);
delete from torva_ven.entidade where id_entidade between 601 and 606;
delete from torva_ven.categoria_pedido where sequencial_categoria_pedido in (1, 2, 3);
delete from torva_mat.categoria_nota_entrada where sequencial_categoria_entrada in (11, 12, 13);

insert into torva_fis.empresa (codigo_empresa, razao_social, tipo_pessoa, cgc, inscricao_estadual, uf, cep, cidade,
                               endereco, numero, bairro, identificacao_empresa, fone, fax, diretor) values
  (9, 'ALFA FILIAL', 'J', '11.222.333/0001-81', '012.345.678', 'SP', '01310-100', 'SÃO PAULO',
   'RUA B', '1', 'CENTRO', null, null, null, null),
  (10, 'ALFA INDÚSTRIA E COMÉRCIO LTDA', 'J', '11.222.333/0001-81', '012.345.678', 'SP', '01310-100', 'SÃO PAULO',
   'AVENIDA PAULISTA', '1000', 'BELA VISTA', 'CONJ 12', '(11) 3333-4444', '(11) 3333-4445', 'JOSÉ DIRETOR'),
  (11, 'ALFA DEPÓSITO', 'J', '11.222.333/0001-81', '012.345.678 ', 'SP', '01310-100', 'SÃO PAULO',
   'AVENIDA PAULISTA', '1002', 'BELA VISTA', null, null, null, null),
  (20, 'BETA RONDÔNIA LTDA', 'J', '22.333.444/0001-05', '012.345.678', 'RO', '76801-000', 'PORTO VELHO',
   'RUA DOM PEDRO II', null, 'CENTRO', null, null, null, null),
  (30, 'GAMA LTDA', 'J', '33.111.222/0001-30', 'ABC.123', 'SP', null, 'SÃO PAULO', 'RUA C', '3', 'CENTRO',
   null, null, null, null),
  (40, 'DELTA LTDA', 'J', '44.555.666/0001-20', '333.444.555.666', 'SP', null, 'SÃO PAULO', 'RUA D', '4', 'CENTRO',
   null, null, null, null),
  (50, 'ÉPSILON LTDA', 'J', '55.111.222/0001-50', '444.555.666.777', 'SP', null, 'SÃO PAULO', 'RUA E', '5', 'CENTRO',
   null, null, null, null);
insert into torva_fis.filial (id_filial, codigo_empresa, codigo_empresa_filial, codigo_filial, coligada, ativo) values
  (90, 10, 9, 1, 0, 1);

insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, rg_inscricao, tipo_entidade, uf) values
  (601, 601, 'CLIENTE CNPJ', '11.444.777/0001-61', '110.042.490.114', 'J', 'SP'),
  (602, 602, 'CLIENTE CPF', '123.456.789-09', '12.345.678-9', 'F', 'SP'),
  (603, 603, 'CLIENTE SEM DOCUMENTO', null, null, 'J', 'SP'),
  (604, 604, 'CLIENTE NO EXTERIOR', '99.999.999/9999-99', '123', 'E', 'EX'),
  (605, 605, 'FORNECEDOR MS', '55.666.777/0001-88', 'SSP/MS 1234567', 'J', 'MS'),
  (606, 606, 'FORNECEDOR ISENTO', '33.444.555/0001-66', 'I S E N T O', 'J', 'SP');

insert into torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal, registro_50, registro_51, registro_53,
                                        registro_54, tipo_registro_54, incide_ipi, isenta_valor_contabil) values
  (1, 1, 1, 1, 1, 1, 'I', 1, 0),
  (2, 1, 1, 0, 0, 1, 'C', 0, 0),
  (3, 1, 1, 0, 0, 0, 'P', 0, 0);
insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, registro_50, registro_51,
                                              registro_53, registro_54, tipo_registro_54, incide_ipi, registro_88_grf) values
  (11, 1, 1, 1, 1, 1, 'I', 1, 1),
  (12, 1, 0, 0, 0, 1, 'I', 0, 0),
  (13, 1, 1, 0, 1, 0, 'P', 0, 0);

insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
    numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, especie, categoria) values
  (7001, 10, 1, 0, 'A', '1', 101, '2024-01-10', '2024-01-10', 601, '55', 'NFE', 1),
  (7002, 10, 1, 0, 'A', '1', 102, '2024-01-12', '2024-01-12', 602, '55', 'nfe', 2),
  (7003, 10, 1, 0, 'C', '1', 103, '2024-01-15', '2024-01-15', 603, '01', 'NF', 3),
  (7004, 10, 1, 0, 'A', '1', 104, '2024-01-20', '2024-01-20', 604, '55', 'NFE', 3),
  (7401, 40, 1, 0, 'A', '1', 401, '2024-01-10', '2024-01-10', 601, '55', 'NFE', 3),
  (7501, 50, 1, 0, 'A', '1', 501, '2024-01-10', '2024-01-10', 601, '55', 'NFE', 3),
  (8001, 11, 0, 1, 'A', '2', 201, '2024-01-04', '2024-01-05', 606, '55', 'NFE', 11),
  (8002, 10, 0, 1, 'A', 'U', 202, '2024-01-06', '2024-01-06', 605, '55', 'NFE', 12),
  (8003, 10, 0, 1, 'A', '1', 203, '2024-01-08', '2024-01-08', 605, '55', 'NFE', 13),
  -- outside the period
  (8004, 10, 0, 1, 'A', '1', 204, '2024-01-30', '2024-02-01', 601, '55', 'NFE', 11);
insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade, cfop, cst_icms, total_item,
    valor_desconto, valor_frete, despesas_acessorias, valor_contabil, base_calculo_icms, aliquota_icms, valor_icms,
    valor_icms_isentas, valor_icms_outras, base_calculo_st, valor_icms_st, valor_ipi_item) values
  (1, 7001, 'P1', 2, 5102, 0, 100.00, null, null, 5.00, 115.00, 100.00, 18, 18.00, null, null, null, null, 10.00),
  (2, 7001, 'P2', 1.5, 5102, 20, 50.00, null, null, null, 50.00, 50.00, 12, 6.00, null, null, null, null, null),
  (3, 7001, 'PRODUTO-COM-CODIGO-LONGO', 1, 5405, 60, 30.00, null, null, null, 31.80, 30.00, 18, 5.40, null, null,
   40.00, 1.80, null),
  (4, 7002, 'P1', 0, 5102, 0, 10.00, null, null, null, 10.00, 10.00, 18, 1.80, null, null, null, null, null),
  (5, 7003, 'P1', 1, 5102, 0, 20.00, null, null, null, 20.00, 20.00, 18, 3.60, null, null, null, null, null),
  (10, 7004, 'P9', 1, 7101, 41, 1000.00, null, null, null, 1000.00, 0, 0, 0, 1000.00, null, null, null, null),
  (11, 7401, 'P1', 1, 5102, 0, 5.00, null, null, null, 5.00, -5.00, 18, 0, null, null, null, null, null),
  (12, 7501, 'P1', 1, 5102, 0, 5.00, null, null, null, 1234567890123.45, 5.00, 18, 0.90, null, null, null, null, null),
  (6, 8001, 'P1', 10, 1102, 0, 200.00, 3.00, 15.00, null, 232.00, 200.00, 12, 24.00, null, null, null, null, 20.00),
  (7, 8002, 'P3', 1, null, 90, 5.00, null, null, null, 5.00, null, null, null, null, null, null, null, null),
  (8, 8003, 'P4', 1, 2403, 10, 100.00, null, null, null, 109.60, 100.00, 12, 12.00, null, null, 120.00, 9.60, null),
  (9, 8004, 'P1', 1, 1102, 0, 1.00, null, null, null, 1.00, 1.00, 12, 0.12, null, null, null, null, null);
