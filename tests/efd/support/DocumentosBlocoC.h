#pragma once
// Goods documents of January 2024 for block C, over the rows of EFDTeste (companies 10 and 11
// of one registration group, SP): outputs and inputs of model 55, a cancelled one, an NF-e of
// model 65, a model-1B input without declared items, interstate rate-differential shares both
// ways, a document without state, poverty-fund items in two CST/CFOP/rate groups, book
// observations (FUNDERSUL, ordinary, a CAT 66 adjustment), rate-differential inputs with and
// without an adjustment code, an input whose items differ in the desoneration test, a model-01
// output with a delivery place and titles, an import with a payable settled by an advance and
// outputs typed by hand that refer to coupons.

inline constexpr const char* DOCUMENTOS_BLOCO_C = R"(
    update torva_fis.empresa set gerar_registro_c197 = 1, cons_dif_aliquota_c197 = 'I' where codigo_empresa in (10, 11);
    insert into torva_fin.cidade (id_cidade, codigo, codigo_municipio_ibge, uf, descricao) values
      (9101, 101, 3106200, 'MG', 'BELO HORIZONTE'), (9102, 102, 3304557, 'RJ', 'RIO DE JANEIRO');
    insert into torva_fin.cep (cep, codigo_cidade) values ('30130-000', 9101), ('20040-000', 9102);
    insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep, endereco,
                                    numero, bairro) values
      (601, 601, 'CLIENTE PAULISTA LTDA', '55.666.777/0001-88', 'J', 'SP', '01310-100', 'RUA B', '2', 'CENTRO'),
      (602, 602, 'FORNECEDOR MINEIRO LTDA', '66.777.888/0001-99', 'J', 'MG', '30130-000', 'RUA C', '3', 'CENTRO'),
      (603, 603, 'CLIENTE CARIOCA', '123.456.789-09', 'F', 'RJ', '20040-000', 'RUA D', '4', 'CENTRO'),
      (604, 604, 'SEM ESTADO LTDA', '77.888.999/0001-00', 'J', null, null, 'RUA E', '5', 'CENTRO');
    insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values
      ('UN', 'UNIDADE'), ('LT', 'LITRO'), ('KWH', 'QUILOWATT-HORA'), ('M3', 'METRO CÚBICO')
      on conflict do nothing;
    insert into torva_mat.natureza_operacao (codigo_natureza_operacao, nome) values
      (5102, 'VENDA DE MERCADORIA'), (5405, 'VENDA COM ST'), (2556, 'COMPRA PARA USO E CONSUMO'),
      (6108, 'VENDA A NÃO CONTRIBUINTE'), (6102, 'VENDA INTERESTADUAL'), (3102, 'COMPRA DO EXTERIOR'),
      (5929, 'NOTA DE OPERAÇÃO REGISTRADA EM CUPOM');
    insert into torva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_ncm) values (31, '7318.15.00'), (32, '2710.19.32');
    insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_classificacao_fiscal) values
      (3001, 'PARAFUSO', 'P', 'UN', 31), (3002, 'ÓLEO LUBRIFICANTE', 'M', 'LT', 32);
    insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao) values
      (4001, 'P-3001', 3001, 1, 'PARAFUSO SEXTAVADO AÇO' || chr(13) || chr(10) || 'INOX'),
      (4002, 'P-3001B', 3001, 0, 'OUTRO');
    insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, codigo_ajuste_dif_aliquota) values
      (801, 1, 'SP10090718'), (802, 1, null);
    insert into torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa, id_nota_fiscal,
                                        nota_entrada, serie) values
      (7005, 801, 11, 1005, '5005', '1'), (7006, 802, 10, 1006, '5006', '1'), (7004, 802, 10, 1004, '5004', '1');

    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
        numero_documento, chave_acesso, data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento,
        modalidade_frete, inf_complementares, id_entidade_dest, modelo, gerarregistroitem, uf_dest) values
      -- an output with two CST/CFOP/rate groups carrying poverty fund, observations and a CAT 66 adjustment
      (1001, 10, 1, 0, null, ' 1 ', 1001, '35240111222333000181550010000010011000010010', '2024-01-05', '2024-01-05',
       1310.00, 1300.00, 0, 0, 'PEDIDO 123' || chr(13) || chr(10) || 'ENTREGA RUA B', 601, '55', 1, null),
      -- cancelled
      (1002, 10, 1, 0, 'C', '1', 1002, '35240111222333000181550010000010021000010020', '2024-01-06', '2024-01-06',
       50.00, 50.00, 0, 0, 'CANCELADA', 601, '55', 1, null),
      -- NFC-e
      (1003, 10, 1, 0, null, '2', 55, '35240111222333000181650020000000551000000551', '2024-01-07', '2024-01-07',
       20.00, 20.00, 0, 0, 'CONSUMIDOR', null, '65', 1, null),
      -- input of model 1B without declared items, from another state, with interstate shares
      (1004, 10, 0, 1, null, '3', 5004, null, '2024-01-02', '2024-01-08', 200.00, 200.00, 1, 1, null, 602, '1B', 0, null),
      -- input of the sister company with a rate differential and an adjustment code (category)
      (1005, 11, 0, 1, null, '1', 5005, '31240166777888000199550010000050051000050050', '2023-12-28', '2024-01-03',
       100.00, 100.00, 1, 9, null, 602, '55', 1, null),
      -- input with a rate differential without code (the inconsistency list) and mixed desoneration items
      (1006, 10, 0, 1, null, '1', 5006, '31240166777888000199550010000050061000050060', '2024-01-10', '2024-01-10',
       300.00, 300.00, 1, 9, null, 602, '55', 0, null),
      -- interstate output to a consumer of RJ
      (1007, 10, 1, 0, null, '1', 1007, '35240111222333000181550010000010071000010070', '2024-01-12', '2024-01-12',
       100.00, 100.00, 0, 1, null, 603, '55', 1, null),
      -- output to an entity without state: the company's
      (123456789012, 10, 1, 0, null, '1', 1008, '35240111222333000181550010000010081000010080', '2024-01-15', '2024-01-15',
       10.00, 10.00, 0, 1, 'ID LONGO', 604, '55', 1, null),
      -- February: not in the period
      (1009, 10, 1, 0, null, '1', 1009, null, '2024-02-01', '2024-02-01', 10.00, 10.00, 0, 1, null, 601, '55', 1, null);

    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, quantidade, unidade_medida,
        total_item, valor_desconto, valor_frete, cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms,
        base_calculo_st, aliquota_icms_st, valor_icms_st, cst_ipi, base_calculo_ipi, aliquota_ipi, valor_ipi_item,
        cst_pis, base_calculo_pis, aliquota_pis, valor_pis, cst_cofins, base_calculo_cofins, aliquota_cofins, valor_cofins,
        valor_combate_pobreza, valor_fundersul, cod_cta_item, valor_contabil) values
      (10011, 1001, 'P-3001', 3001, 10.5, ' UN ', 1000.00, 10.00, 20.00, 0, 5102, 1010.00, 18, 181.80,
       0, 0, 0, 50, 0, 0, 0, 1, 1010.00, 1.65, 16.665, 1, 1010.00, 7.6, 76.76, 20.20, 5.00, '1.1.04.001', null),
      (10012, 1001, 'P-3001', 3001, 0.0004, 'UN', 0.01, 0, 0, 0, 5102, 0.01, 18, 0.00,
       0, 0, 0, 50, 0, 0, 0, 1, 0, 1.65, 0, 1, 0, 7.6, 0, 0, 0, null, null),
      (10013, 1001, null, 3002, 2.25, 'LT', 300.00, 0, 0, 10, 5405, 0, 0, 0,
       350.00, 18, 9.00, 50, 300.00, 10, 30.00, 1, 300.00, 1.6543, 4.96, 1, 300.00, 7.6, 22.80, 3.50, 0, null, null),
      (10021, 1002, 'P-3001', 3001, 1, 'UN', 50.00, 0, 0, 0, 5102, 50.00, 18, 9.00,
       0, 0, 0, 50, 0, 0, 0, 1, 50.00, 1.65, 0.83, 1, 50.00, 7.6, 3.80, 0, 0, null, null),
      (10031, 1003, 'P-3001', 3001, 2, 'UN', 20.00, 0, 0, 0, 5102, 20.00, 18, 3.60,
       0, 0, 0, 50, 0, 0, 0, 1, 20.00, 1.65, 0.33, 1, 20.00, 7.6, 1.52, 0, 0, null, null),
      (10041, 1004, null, 3002, 4, 'LT', 200.00, 0, 0, 0, 2102, 200.00, 12, 24.00,
       0, 0, 0, 50, 0, 0, 0, 50, 200.00, 1.65, 3.30, 50, 200.00, 7.6, 15.20, 0, 0, null, null),
      (10051, 1005, null, 3002, 1, 'LT', 100.00, 0, 0, 0, 2556, 100.00, 12, 12.00,
       0, 0, 0, 50, 0, 0, 0, 70, 0, 0, 0, 70, 0, 0, 0, 0, 0, null, null),
      (10061, 1006, null, 3002, 1, 'LT', 200.00, 0, 0, 90, 2102, 0, 0, 0,
       0, 0, 0, 50, 0, 0, 0, 70, 0, 0, 0, 70, 0, 0, 0, 0, 0, null, 180.00),
      (10062, 1006, null, 3002, 1, 'LT', 100.00, 0, 0, 0, 2102, 100.00, 12, 12.00,
       0, 0, 0, 50, 0, 0, 0, 70, 0, 0, 0, 70, 0, 0, 0, 0, 0, null, 100.00),
      (10071, 1007, 'P-3001', 3001, 1, 'UN', 100.00, 0, 0, 0, 6108, 100.00, 12, 12.00,
       0, 0, 0, 50, 0, 0, 0, 1, 100.00, 1.65, 1.65, 1, 100.00, 7.6, 7.60, 2.00, 0, null, null),
      (10081, 123456789012, 'P-3001', 3001, 1, 'UN', 10.00, 0, 0, 0, 6102, 10.00, 12, 1.20,
       0, 0, 0, 50, 0, 0, 0, 1, 10.00, 1.65, 0.17, 1, 10.00, 7.6, 0.76, 0, 0, null, null),
      (10091, 1009, 'P-3001', 3001, 1, 'UN', 10.00, 0, 0, 0, 5102, 10.00, 18, 1.80,
       0, 0, 0, 50, 0, 0, 0, 1, 10.00, 1.65, 0.17, 1, 10.00, 7.6, 0.76, 0, 0, null, null);
    update torva_nfe.item_nota set aliq_icms_interna_uf_destino = 18, valor_icms_inter_uf_destino = 8.00,
           valor_icms_inter_uf_remetente = 0, valor_combate_pobreza = 1.50 where id_item_nota = 10041;
    update torva_nfe.item_nota set aliq_icms_interna_uf_destino = 20, valor_icms_inter_uf_destino = 6.00,
           valor_icms_inter_uf_remetente = 0 where id_item_nota = 10071;
    update torva_nfe.item_nota set diferencial_aliquota_icms = 6, base_calculo_icms_diferencial = 100.00,
           aliquota_icms_diferencial = 6, valor_icms_diferencial = 6.00 where id_item_nota in (10051, 10062);
    update torva_nfe.item_nota set possui_regime_especial = 1, valor_desoneracao_icms = 24.00, base_desoneracao_icms = 200.00,
           aliquota_desoneracao_icms = 12, cod_ajuste_icms_desonerado = 'SP10000001' where id_item_nota = 10061;

    insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao, tipo_ajuste_observacao) values
      (900001, 1001, 'Recolhimento da contribuição destinada ao FUNDERSUL', null),
      (900002, 1001, 'OBSERVAÇÃO COMUM' || chr(10) || 'SEGUNDA LINHA', null),
      (900003, 1001, 'ESTORNO CAT 66', null),
      (900005, 1005, 'DIFERENCIAL DE ALIQUOTA', null),
      (900006, 1006, 'SEM CODIGO DE AJUSTE', null),
      (900007, 1002, 'DA CANCELADA', null);
    insert into torva_nfe.nota_fiscal_ajuste (id_nota_fiscal_ajuste, id_apuracao_icms, id_nota_fiscal, cfop, cst, tipo_ajuste,
        cod_ajuste, decricao, aliquota_icms, base_calculo_icms, valor_icms, outros_valores, id_observacao_livro) values
      (950001, 100, 1001, 5102, 0, 'PC', 'SP50000311', 'RESSARCIMENTO CAT 66', 18, 100.00, 18.00, 0, 900003),
      (950002, 100, 1001, 5102, 0, 'PC', 'SP50000311', 'RESSARCIMENTO CAT 66', 18, 50.00, 9.00, 1.00, 900003);
    -- Service bills and electronic coupons: company 11 takes profile B and company 13 (of the same
    -- registration group) profile D.
    update torva_fis.empresa set perfil_efd = 'B' where codigo_empresa = 11;
    insert into torva_fis.empresa (codigo_empresa, razao_social, tipo_pessoa, cgc, inscricao_estadual, uf, cep, perfil_efd)
      values (13, 'ALFA - LOJA', 'J', '11222333000181', '110.042.490.114', 'SP', '01310-100', 'D');
    insert into torva_fin.pdv (sequencial_pdv, serie_nota, modelo, numero_serie, codigo_pdv, sat_numero_serie_equipamento) values
      (61, 'S1', 'SAT', 'SERIE61', 1, '900001234'), (62, 'S2', 'SAT', 'SERIE62', 2, '900005678');
    insert into torva_pdv.cupom (id_cupom, sequencial_pdv, situacao, data_emissao, codigo_empresa) values
      (71, 61, 'A', '2024-01-20 10:00', 10), (72, 62, 'A', '2024-01-21 10:00', 11), (73, 62, 'A', '2024-01-21 11:00', 11),
      (74, 62, 'A', '2024-01-21 12:00', 13);
    insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, id_cupom, sequencial_pdv, serie, nota_saida) values
      (8101, 1101, 71, 61, 'S1', '123'), (8102, 1102, 72, 62, 'S2', '10'), (8103, 1103, 73, 62, 'S2', '9'),
      (8104, 1104, 74, 62, 'S2', '11');
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
        numero_documento, chave_acesso, data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento,
        modalidade_frete, id_entidade_dest, modelo, codigo_tipo_ligacao, codigo_grupo_tensao) values
      -- an electricity bill received, an electricity bill issued by a profile-A and by a profile-B company, a model-66 bill
      (1201, 10, 0, 1, null, '1', 777, null, '2024-01-09', '2024-01-11', 500.00, 500.00, 1, 9, 602, '06', 1, 4),
      (1202, 10, 1, 0, null, '1', 888, null, '2024-01-16', '2024-01-16', 80.00, 80.00, 1, 9, 601, '06', 0, null),
      (1203, 11, 1, 0, null, '1', 889, null, '2024-01-16', '2024-01-16', 90.00, 90.00, 1, 9, 601, '06', 0, null),
      (1204, 10, 0, 1, null, '1', 999, '35240166777888000199660010000009991000009990', '2024-01-17', '2024-01-18',
       60.00, 60.00, 1, 9, 602, '66', 2, 1),
      -- electronic coupons of profiles A, B (numbers 10 and 9 on one day and equipment) and D
      (1101, 10, 1, 0, null, 'S1', 123, '35240111222333000181590009000012310000001230', '2024-01-20', '2024-01-20',
       30.00, 30.00, 0, 9, null, '59', null, null),
      (1102, 11, 1, 0, null, 'S2', 10, '35240111222333000181590009000056781000000100', '2024-01-21', '2024-01-21',
       15.00, 15.00, 0, 9, null, '59', null, null),
      (1103, 11, 1, 0, null, 'S2', 9, '35240111222333000181590009000056781000000090', '2024-01-21', '2024-01-21',
       25.00, 25.00, 0, 9, null, '59', null, null),
      (1104, 13, 1, 0, null, 'S2', 11, '35240111222333000181590009000056781000000110', '2024-01-21', '2024-01-21',
       5.00, 5.00, 0, 9, null, '59', null, null);
    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, quantidade, unidade_medida,
        total_item, valor_desconto, cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms, valor_pis, valor_cofins) values
      (12011, 1201, null, 3002, 1200.5, 'KWH', 500.00, 0, 0, 1253, 500.00, 18, 90.00, 8.25, 38.00),
      (12021, 1202, 'P-3001', 3001, 100, 'KWH', 80.00, 0, 0, 5252, 80.00, 18, 14.40, 0, 0),
      (12031, 1203, 'P-3001', 3001, 100, 'KWH', 90.00, 0, 0, 5252, 90.00, 18, 16.20, 0, 0),
      (12041, 1204, null, 3002, 10, 'M3', 60.00, 0, 0, 1253, 60.00, 12, 7.20, 0, 0),
      (11011, 1101, 'P-3001', 3001, 3, 'UN', 30.00, 0, 0, 5102, 30.00, 18, 5.40, 0.50, 2.28),
      (11021, 1102, 'P-3001', 3001, 1, 'UN', 15.00, 0, 0, 5102, 15.00, 18, 2.70, 0, 0),
      (11031, 1103, 'P-3001', 3001, 1, 'UN', 25.00, 0, 0, 5102, 25.00, 18, 4.50, 0, 0),
      (11041, 1104, 'P-3001', 3001, 1, 'UN', 5.00, 0, 0, 5102, 5.00, 18, 0.90, 0, 0);
    insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao, tipo_ajuste_observacao) values
      (900101, 1101, 'CUPOM A', null), (900102, 1102, 'CUPOM B', null), (900103, 1103, 'CUPOM B', null),
      (900201, 1201, 'ENERGIA' || chr(13) || chr(10) || 'JANEIRO', null);
    update torva_nfe.nota_fiscal set inf_complementares = 'LEITURA DE JANEIRO' where id_nota_fiscal = 1201;
    -- A returned input and a producer invoice referenced, an import of model 01, withholdings of an
    -- output, a model-01 output with its carrier data and one carried by the company itself.
    update torva_nfe.nota_fiscal set inf_complementares = 'ACERTO 55' where id_nota_fiscal = 1006;
    insert into torva_nfe.nota_fiscal_devolucao (id_nota_fiscal, id_nota_fiscal_devolucao) values (1001, 1006);
    insert into torva_pec.acerto (id_acerto) values (81);
    insert into torva_pec.acerto_nota_fiscal (id_acerto, id_nota_fiscal, tipo) values (81, 1006, 'J');
    insert into torva_pec.nota_fiscal_produtor (id_acerto, id_entidade, numero_nota_fiscal_produtor, modelo, serie, data_emissao,
                                                chave_acesso) values
      (81, 603, '4455', 5, '890', '2024-01-09', '31240112345678909550890000044551000044550123'),
      (81, 603, '4456', 4, '1', '2024-01-09', null), (81, 603, '4457', 7, '1', '2024-01-09', null);
    insert into torva_mat.natureza_operacao (codigo_natureza_operacao, operacao) values (2102, 'E');
    insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, importacao) values (803, 1, 1);
    insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, ramo_atividade, cep,
                                    endereco, numero, bairro) values
      (605, 605, 'ALFA TRANSPORTES', '11.222.333/0001-81', 'J', 'SP', 'TRAN', '01310-100', 'RUA F', '6', 'CENTRO');
    insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, serie, nota_saida, sequencial_pedido) values
      (8107, 1007, '1', '1007', null), (8108, 1302, '1', '1302', 9001);
    -- The model-01 output with carrier data is delivered in Belo Horizonte.
    insert into torva_fin.local_entrega (sequencial_local_entrega, cep) values (9201, '30130000');
    insert into torva_ven.pedido (sequencial_pedido, situacao, sequencial_local_entrega) values (9001, 'F', 9201);
    insert into torva_fis.tributacao_saida (sequencial_nota_saida, codigo_tipo_imposto, base_calculo, imposto_debitado) values
      (8107, 11, 100.00, 5.00), (8107, 5, 100.00, 1.50);
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, serie, numero_documento,
        data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento, modalidade_frete, id_entidade_dest,
        modelo, categoria, placa, uf_placa, quantidade_volumes, peso_bruto, peso_liquido) values
      (1301, 10, 0, 1, '1', 1301, '2024-01-22', '2024-01-22', 100.00, 100.00, 1, 9, 602, '01', 803, null, null, null, null, null),
      (1302, 10, 1, 0, '1', 1302, '2024-01-23', '2024-01-23', 40.00, 40.00, 0, 0, 601, '01', null, 'ABC1234', 'SP', 2.6,
       12.3456, 11.5),
      (1303, 10, 1, 0, '1', 1303, '2024-01-23', '2024-01-23', 40.00, 40.00, 0, 0, 605, '01', null, null, null, null, 1, 1);
    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, quantidade, unidade_medida,
        total_item, cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms, cst_pis, valor_pis, cst_cofins, valor_cofins,
        tipo_di, numero_di, numero_acdraw) values
      (13011, 1301, null, 3002, 1, 'LT', 100.00, 100, 3102, 100.00, 18, 18.00, 50, 1.65, 50, 7.60, null, 'DI123', '20240001'),
      (13021, 1302, 'P-3001', 3001, 4, 'UN', 40.00, 0, 5102, 40.00, 18, 7.20, 1, 0, 1, 0, null, null, null),
      (13031, 1303, 'P-3001', 3001, 4, 'UN', 40.00, 0, 5102, 40.00, 18, 7.20, 1, 0, 1, 0, null, null, null);
    update torva_nfe.nota_fiscal set inf_complementares = 'ENTREGA EM BELO HORIZONTE' where id_nota_fiscal = 1302;
    -- Titles: the model-01 output has two receivables (the first in two instalments), the import
    -- one payable settled by a supplier advance that fell due before the document.
    insert into torva_fin.especie_titulo (especie, descricao) values ('DUP', 'DUPLICATA'), ('CHQ', 'CHEQUE'), ('BOL', 'BOLETO');
    insert into torva_fin.titulo_receber (sequencial_titulo_receber, numero_titulo, valor, data_vencimento, especie) values
      (9301, 'A1302', 15.00, '2024-03-23', 'DUP'), (9302, 'A1302', 15.00, '2024-02-23', 'DUP'),
      (9303, 'B1302', 10.00, '2024-02-23', 'CHQ');
    insert into torva_fin.relacionamento_titulo_receber (sequencial_nota_saida, sequencial_titulo_receber) values
      (8108, 9301), (8108, 9302), (8108, 9303);
    insert into torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa, id_nota_fiscal,
                                        nota_entrada, serie) values (7013, 803, 10, 1301, '1301', '1');
    insert into torva_mat.vencimentos_nota (sequencial_nota_entrada, data_vencimento, valor) values (7013, '2024-01-10', 90.00);
    insert into torva_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada, numero_titulo, valor, data_vencimento,
                                        especie) values (9401, 7013, 'P1301', 100.00, '2024-01-10', 'BOL');
    insert into torva_fin.adiantamento_fornecedor (sequencial_titulo_pagar) values (9401);
    -- A fiscal printer (series E1) with three reductions Z on the 25th and one without coupons on
    -- the 26th; its coupons 50, 60 (cancelled), 100, 150, 250 and 350; a coupon of a series of no
    -- printer.
    insert into torva_fin.pdv (sequencial_pdv, serie_nota, modelo, numero_serie, codigo_pdv) values
      (63, 'E1', 'MP4200TH', 'BE091210100011229876', 1234);
    insert into torva_fis.tipo_totalizador_ecf (id_tipo_totalizador_ecf, codigo_totalizador, descricao, possui_carga_tributaria) values
      (91, '01T1800', 'TRIBUTADO 18%', 1), (92, 'F1', 'SUBSTITUICAO TRIBUTARIA', 0);
    insert into torva_fis.reducao_z (id_reducao_z, sequencial_pdv, codigo_empresa, data, contador_reinicio, contador_reducao_z,
                                     numero_coo, valor_grande_total, valor_venda_bruta) values
      (5001, 63, 10, '2024-01-25', 1, 11, 100, 100000.00, 15.00), (5002, 63, 10, '2024-01-25', 1, 12, 200, 100015.00, 15.00),
      (5003, 63, 10, '2024-01-25', 1, 13, 300, 100030.00, 60.00), (5004, 63, 10, '2024-01-26', 1, 14, 400, 100090.00, 0);
    insert into torva_fis.reducao_z_item (id_reducao_z, id_tipo_totalizador_ecf, valor_acumulado) values
      (5001, 91, 10.00), (5001, 92, 5.00), (5003, 91, 60.00);
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
        numero_documento, data_emissao, data_saida_entrada, valor_total, modelo)
      select 1400 + g.n, 10, 1, 0, case when g.n = 60 then 'C' end, 'E1', g.n, '2024-01-25', '2024-01-25', g.n / 10.0, '2D'
      from (values (50), (60), (100), (150), (250), (350)) g(n);
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, serie, numero_documento,
        data_emissao, data_saida_entrada, valor_total, modelo) values (1499, 10, 1, 0, 'ZZ', 7, '2024-01-25', '2024-01-25', 1, '2D');
    insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, serie, nota_saida) values (8299, 1499, 'ZZ', '7');
    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, quantidade, unidade_medida,
        total_item, cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms, valor_pis, valor_cofins)
      select 14000 + g.n, 1400 + g.n, 'P-3001', 3001, 1.0005, 'UN', g.n / 10.0, 0, 5102, g.n / 10.0, 18, g.n * 0.018, 0.10, 0.50
      from (values (50), (60), (100), (150), (250), (350), (99)) g(n);
    -- Outputs typed by hand that refer to coupons of December: one issued from a fiscal printer
    -- (its coupon and the CF-e of a SAT equipment), one an NFC-e of a point of sale.
    insert into torva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) values (991, '2D', 'CUPOM FISCAL');
    insert into torva_fin.pdv (sequencial_pdv, serie_nota, modelo, numero_serie, codigo_pdv, id_modelo_documento_efd) values
      (64, 'E2', 'MP4200TH', 'BE0912101000112299999', 5, 991), (65, 'N1', 'NFCE', 'NFCE65', 3, null);
    insert into torva_pdv.cupom (id_cupom, sequencial_pdv, situacao, data_emissao, codigo_empresa) values
      (76, 61, 'A', '2023-12-28 10:00', 10), (77, 65, 'A', '2023-12-29 10:00', 10);
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, serie, numero_documento,
        chave_acesso, data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento, modalidade_frete,
        inf_complementares, id_entidade_dest, modelo) values
      (1105, 10, 1, 0, 'S1', 124, '35231211222333000181590009000012410000001240', '2023-12-28', '2023-12-28', 10.00, 10.00,
       0, 9, null, null, '59'),
      (1106, 10, 1, 0, 'N1', 77, '35231211222333000181650010000000771000000770', '2023-12-29', '2023-12-29', 10.00, 10.00,
       0, 9, null, null, '65'),
      (1305, 10, 1, 0, '1', 1305, '35240111222333000181550010000013051000013050', '2024-01-24', '2024-01-24', 10.00, 10.00,
       0, 9, 'REFERENTE AO CUPOM 124', 601, '55'),
      (1306, 10, 1, 0, '1', 1306, '35240111222333000181550010000013061000013060', '2024-01-24', '2024-01-24', 10.00, 10.00,
       0, 9, 'REFERENTE A NFC-E 77', 601, '55');
    insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, id_cupom, sequencial_pdv, serie, nota_saida, origem,
                                      numero_cupom_fiscal, data_emissao_cupom_fiscal) values
      (8105, 1105, 76, 61, 'S1', '124', null, null, null), (8106, 1106, 77, 65, 'N1', '77', null, null, null),
      (8115, 1305, 76, 64, '1', '1305', 'M', '0012345', '2023-12-28'), (8116, 1306, 77, null, '1', '1306', 'M', null, null);
    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, quantidade, unidade_medida,
        total_item, cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms) values
      (11051, 1105, 'P-3001', 3001, 1, 'UN', 10.00, 0, 5102, 10.00, 18, 1.80),
      (11061, 1106, 'P-3001', 3001, 1, 'UN', 10.00, 0, 5102, 10.00, 18, 1.80),
      (13051, 1305, 'P-3001', 3001, 1, 'UN', 10.00, 90, 5929, 0, 0, 0),
      (13061, 1306, 'P-3001', 3001, 1, 'UN', 10.00, 90, 5929, 0, 0, 0);
)";

