-- January 2022 of three companies over the rows of EFDTeste: 10 and 16 of one CNPJ with two state
-- registrations, 20 of another CNPJ. Each issues an NF-e to one client and an electronic coupon
-- (CF-e SAT, profile A), the NF-e numbered after its company (1010, 1016, 1020).
update torva_fis.empresa set perfil_efd = 'A' where codigo_empresa in (10, 20);
delete from torva_fis.empresa where codigo_empresa = 16;
insert into torva_fis.empresa (codigo_empresa, razao_social, tipo_pessoa, cgc, inscricao_estadual, uf, cep, cidade, perfil_efd)
  values (16, 'ALFA INDÚSTRIA E COMÉRCIO LTDA - FÁBRICA', 'J', '11222333000181', '110.042.490.999', 'SP', '01310-100',
          'SÃO PAULO', 'A');
insert into torva_fis.configuracao_exercicio (id_configuracao_exercicio, codigo_empresa, data_inicio, data_final)
  values (2210, 10, '2022-01-01', '2022-12-31');
insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,
    atividade_preponderante, nome_contador, cpf_contador, crc_contador, id_entidade_escritorio) values
  (2210, 10, 'P', '2022-01-01', '2022-01-31', 0, 'MARIA DA SILVA', '012.345.678-90', 'SP-123456/O-7', 501);
insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep, endereco, numero, bairro)
  values (651, 651, 'CLIENTE DO GRUPO LTDA', '55.666.777/0001-88', 'J', 'SP', '01310-100', 'RUA B', '2', 'CENTRO');
insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE')
  on conflict do nothing;
insert into torva_mat.natureza_operacao (codigo_natureza_operacao, nome) values (5102, 'VENDA DE MERCADORIA')
  on conflict do nothing;
insert into torva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_ncm) values (651, '7318.15.00');
insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_classificacao_fiscal)
  values (6501, 'PARAFUSO', 'P', 'UN', 651);
insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao)
  values (6501, 'P-6501', 6501, 1, 'PARAFUSO SEXTAVADO');
insert into torva_fin.pdv (sequencial_pdv, serie_nota, modelo, numero_serie, codigo_pdv, sat_numero_serie_equipamento) values
  (6510, 'S1', 'SAT', 'SERIE6510', 10, '900006510'), (6512, 'S1', 'SAT', 'SERIE6512', 16, '900006512'),
  (6520, 'S1', 'SAT', 'SERIE6520', 20, '900006520');
insert into torva_pdv.cupom (id_cupom, sequencial_pdv, situacao, data_emissao, codigo_empresa) values
  (6510, 6510, 'A', '2022-01-20 10:00', 10), (6512, 6512, 'A', '2022-01-20 11:00', 16),
  (6520, 6520, 'A', '2022-01-20 12:00', 20);
insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, id_cupom, sequencial_pdv, serie, nota_saida) values
  (6510, 6610, 6510, 6510, 'S1', '510'), (6512, 6612, 6512, 6512, 'S1', '512'), (6520, 6620, 6520, 6520, 'S1', '520');
insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
    numero_documento, chave_acesso, data_emissao, data_saida_entrada, valor_total, total_produtos, forma_pagamento,
    modalidade_frete, id_entidade_dest, modelo, gerarregistroitem) values
  (6510, 10, 1, 0, null, '1', 1010, '35220111222333000181550010000010101000010100', '2022-01-10', '2022-01-10',
   100.00, 100.00, 0, 9, 651, '55', 1),
  (6512, 16, 1, 0, null, '1', 1016, '35220111222333000181550010000010161000010160', '2022-01-12', '2022-01-12',
   120.00, 120.00, 0, 9, 651, '55', 1),
  (6520, 20, 1, 0, null, '1', 1020, '35220122333444000105550010000010201000010200', '2022-01-14', '2022-01-14',
   200.00, 200.00, 0, 9, 651, '55', 1),
  (6610, 10, 1, 0, null, 'S1', 510, '35220111222333000181590009000065100000005100', '2022-01-20', '2022-01-20',
   10.00, 10.00, 0, 9, null, '59', null),
  (6612, 16, 1, 0, null, 'S1', 512, '35220111222333000181590009000065120000005120', '2022-01-20', '2022-01-20',
   12.00, 12.00, 0, 9, null, '59', null),
  (6620, 20, 1, 0, null, 'S1', 520, '35220122333444000105590009000065200000005200', '2022-01-20', '2022-01-20',
   20.00, 20.00, 0, 9, null, '59', null);
insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, quantidade, unidade_medida,
    total_item, valor_desconto, cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms, valor_pis, valor_cofins) values
  (65101, 6510, 'P-6501', 6501, 10, 'UN', 100.00, 0, 0, 5102, 100.00, 18, 18.00, 0, 0),
  (65121, 6512, 'P-6501', 6501, 12, 'UN', 120.00, 0, 0, 5102, 120.00, 18, 21.60, 0, 0),
  (65201, 6520, 'P-6501', 6501, 20, 'UN', 200.00, 0, 0, 5102, 200.00, 18, 36.00, 0, 0),
  (66101, 6610, 'P-6501', 6501, 1, 'UN', 10.00, 0, 0, 5102, 10.00, 18, 1.80, 0, 0),
  (66121, 6612, 'P-6501', 6501, 1, 'UN', 12.00, 0, 0, 5102, 12.00, 18, 2.16, 0, 0),
  (66201, 6620, 'P-6501', 6501, 1, 'UN', 20.00, 0, 0, 5102, 20.00, 18, 3.60, 0, 0);
