-- January 2021 of companies 10 and 11 of EFDTeste (one CNPJ, one state registration), block K in
-- its complete form. Each issues an NF-e to one client and an electronic coupon (CF-e SAT,
-- profile A), keeps a material of its own in a warehouse of its own and produces a product of its
-- own on a line of its own: the NF-e numbered 1010 and 1011, the coupons 510 and 511, the
-- materials M6511 and M6512, the products P-6521 and P-6522.
update torva_fis.empresa set perfil_efd = 'A' where codigo_empresa in (10, 11);
insert into torva_fis.configuracao_exercicio (id_configuracao_exercicio, codigo_empresa, data_inicio, data_final)
  values (2110, 10, '2021-01-01', '2021-12-31');
insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,
    atividade_preponderante, nome_contador, cpf_contador, crc_contador, id_entidade_escritorio, gera_bloco_k,
    bloco_k_completo, tipo_doc_bloco_k) values
  (2110, 10, 'P', '2021-01-01', '2021-01-31', 0, 'MARIA DA SILVA', '012.345.678-90', 'SP-123456/O-7', 501, 1, 0, 0);
insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep, endereco, numero, bairro)
  values (651, 651, 'CLIENTE DO GRUPO LTDA', '55.666.777/0001-88', 'J', 'SP', '01310-100', 'RUA B', '2', 'CENTRO');
insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE')
  on conflict do nothing;
insert into torva_mat.natureza_operacao (codigo_natureza_operacao, nome) values (5102, 'VENDA DE MERCADORIA')
  on conflict do nothing;
insert into torva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_ncm) values (651, '7318.15.00');
insert into torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd) values (9951, '04'), (9952, '01');
insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_classificacao_fiscal,
                                id_tipo_item_efd) values
  (6501, 'PARAFUSO', 'P', 'UN', 651, 9951), (6511, 'AÇO', 'M', 'UN', 651, 9952), (6512, 'ZINCO', 'M', 'UN', 651, 9952),
  (6521, 'PORCA', 'P', 'UN', 651, 9951), (6522, 'ARRUELA', 'P', 'UN', 651, 9951);
insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao, codigo_unidade_medida)
  values (6501, 'P-6501', 6501, 1, 'PARAFUSO SEXTAVADO', 'UN'), (6521, 'P-6521', 6521, 1, 'PORCA SEXTAVADA', 'UN'),
         (6522, 'P-6522', 6522, 1, 'ARRUELA LISA', 'UN');
insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, terceiros, id_entidade_relacionada) values
  ('E-10', 10, 0, null), ('E-11', 11, 0, null);
insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values (6511, 'E-10'), (6512, 'E-11');
insert into torva_mat.conta_corrente_estoque (codigo_almoxarifado, codigo_material, data_saldo, tipo, quantidade, peso) values
  ('E-10', 6511, '2021-01-04', 'E', 1, 11), ('E-11', 6512, '2021-01-04', 'E', 1, 12);
insert into torva_pcp.linha_producao (id_linha_producao, codigo_empresa, tipo_processo) values (6601, 10, 'P'), (6602, 11, 'P');
insert into torva_pcp.tabela_pcp (id_tabela_pcp, data_programacao, data_encerramento, operacao, origem, producao_conjunta,
                                  id_familia, id_linha_producao) values
  (6701, '2021-01-05', '2021-01-20', 'P', 'M', 0, null, 6601), (6702, '2021-01-05', '2021-01-20', 'P', 'M', 0, null, 6602);
insert into torva_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, data_producao, especie_movimento, peso, quantidade,
                                    sequencial_produto, codigo_almoxarifado) values
  (6801, 6701, '2021-01-06', 'PRD', 21, 21, 6521, 'E-10'), (6802, 6702, '2021-01-06', 'PRD', 22, 22, 6522, 'E-11');
insert into torva_fin.pdv (sequencial_pdv, serie_nota, modelo, numero_serie, codigo_pdv, sat_numero_serie_equipamento) values
  (6510, 'S1', 'SAT', 'SERIE6510', 10, '900006510'), (6511, 'S1', 'SAT', 'SERIE6511', 11, '900006511');
insert into torva_pdv.cupom (id_cupom, sequencial_pdv, situacao, data_emissao, codigo_empresa) values
  (6510, 6510, 'A', '2021-01-20 10:00', 10), (6511, 6511, 'A', '2021-01-20 11:00', 11);
insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, id_cupom, sequencial_pdv, serie, nota_saida) values
  (6510, 6610, 6510, 6510, 'S1', '510'), (6511, 6611, 6511, 6511, 'S1', '511');
insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
    numero_documento, chave_acesso, data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento,
    modalidade_frete, id_entidade_dest, modelo, gerarregistroitem) values
  (6510, 10, 1, 0, null, '1', 1010, '35210111222333000181550010000010101000010100', '2021-01-10', '2021-01-10',
   100.00, 100.00, 0, 9, 651, '55', 1),
  (6511, 11, 1, 0, null, '1', 1011, '35210111222333000181550010000010111000010110', '2021-01-11', '2021-01-11',
   110.00, 110.00, 0, 9, 651, '55', 1),
  (6610, 10, 1, 0, null, 'S1', 510, '35210111222333000181590009000065100000005100', '2021-01-20', '2021-01-20',
   10.00, 10.00, 0, 9, null, '59', null),
  (6611, 11, 1, 0, null, 'S1', 511, '35210111222333000181590009000065110000005110', '2021-01-20', '2021-01-20',
   11.00, 11.00, 0, 9, null, '59', null);
insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, quantidade, unidade_medida,
    total_item, valor_desconto, cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms, valor_pis, valor_cofins) values
  (65101, 6510, 'P-6501', 6501, 10, 'UN', 100.00, 0, 0, 5102, 100.00, 18, 18.00, 0, 0),
  (65111, 6511, 'P-6501', 6501, 11, 'UN', 110.00, 0, 0, 5102, 110.00, 18, 19.80, 0, 0),
  (66101, 6610, 'P-6501', 6501, 1, 'UN', 10.00, 0, 0, 5102, 10.00, 18, 1.80, 0, 0),
  (66111, 6611, 'P-6501', 6501, 1, 'UN', 11.00, 0, 0, 5102, 11.00, 18, 1.98, 0, 0);
