-- The middle record types' fixture, beside cadastro.sql. Companies 60 (SP) and 61 (a second code
-- of its group). Outputs of January 2024: consumer invoices 120-135 at 18% and 136 at 12% on the
-- 5th, 999 and 1000 on the 6th (61); freight bills 1234567 (linked to a CT-e, type 71) and 555
-- (no output record: the type-71 side file); sales of A1 and C10 (75). Inputs: a freight bill from
-- MS (70) and a purchase of A1 (75). Voided CT-e numbers 10 and 11. Stock at 31/12/2023: A1 in
-- both companies, B2 sold out, D3 in company 60 (74 and 75 with "Tipo 74").
delete from torva_fis.cte where sequencial_nota_saida between 99000 and 99999;
delete from torva_mat.nota_saida where sequencial_nota_saida between 99000 and 99999;
delete from torva_nfe.item_nota where id_nota_fiscal between 9000 and 9999;
delete from torva_nfe.nota_fiscal where id_nota_fiscal between 9000 and 9999;
delete from torva_mat.inutilizacao_cte where codigo_empresa in (60, 61);
delete from torva_mat.conta_corrente_estoque where codigo_almoxarifado in ('ALM60', 'ALM61');
delete from torva_mat.almoxarifado where codigo_almoxarifado in ('ALM60', 'ALM61');
delete from torva_ven.tabela_preco where sequencial_tabela_preco = 60;
delete from torva_ven.parametros where codigo_empresa in (60, 61);
delete from torva_ven.produto where sequencial_produto between 6001 and 6004;
delete from torva_mat.material where codigo_material between 6001 and 6004;
delete from torva_fis.classificacao_fiscal where id_classificacao_fiscal = 60;
delete from torva_fis.empresa where codigo_empresa in (60, 61);
delete from torva_ven.categoria_pedido where sequencial_categoria_pedido in (21, 22, 23);
delete from torva_mat.categoria_nota_entrada where sequencial_categoria_entrada in (31, 32);

insert into torva_fis.empresa (codigo_empresa, razao_social, tipo_pessoa, cgc, inscricao_estadual, uf, cep, cidade,
                               endereco, numero, bairro) values
  (60, 'ZETA TRANSPORTES LTDA', 'J', '66.777.888/0001-91', '666.777.888', 'SP', '01310-100', 'SÃO PAULO',
   'RUA Z', '6', 'CENTRO'),
  (61, 'ZETA DEPÓSITO', 'J', '66.777.888/0001-91', '666.777.888', 'SP', '01310-100', 'SÃO PAULO',
   'RUA Z', '7', 'CENTRO');

insert into torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal, operacao, registro_61, registro_70,
                                        registro_71, registro_75, tipo_registro_75) values
  (21, 1, 'V', 1, null, null, null, null),
  (22, 1, 'S', null, 1, 1, null, null),
  (23, 1, 'S', null, null, null, 1, 'I');
insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, registro_70, registro_75,
                                              tipo_registro_75) values
  (31, 1, 1, null, null),
  (32, 1, null, 1, 'I');

insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
    numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, especie, categoria)
  select 9000 + n, 60, 1, 0, 'A', '1', n, date '2024-01-05', date '2024-01-05', 602, '02', 'NF', 21
    from generate_series(120, 136) n
  union all
  select case n when 999 then 9998 else 9999 end, 61, 1, 0, 'A', '1', n, date '2024-01-06', date '2024-01-06', 602, '02', 'NF', 21
    from unnest(array[999, 1000]) n;
insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade, cfop, total_item,
    valor_contabil, base_calculo_icms, aliquota_icms, valor_icms)
  select id_nota_fiscal, id_nota_fiscal, 'A1', 1, 5102, 10.00, 10.00, 10.00,
         case when numero_documento = 136 then 12 else 18 end, case when numero_documento = 136 then 1.20 else 1.80 end
    from torva_nfe.nota_fiscal where id_nota_fiscal between 9120 and 9999;

insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
    numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, especie, categoria) values
  (9001, 60, 1, 0, 'A', 'D1', 1234567, '2024-01-10', '2024-01-10', 601, '08', 'CTE', 22),
  (9002, 60, 1, 0, 'A', '1', 555, '2024-01-11', '2024-01-11', 602, '08', 'CTE', 22),
  (9003, 60, 0, 1, 'A', '1', 777, '2024-01-07', '2024-01-08', 605, '08', 'CTE', 31),
  (9004, 60, 1, 0, 'A', '1', 300, '2024-01-12', '2024-01-12', 601, '55', 'NFE', 23),
  (9005, 61, 0, 1, 'A', '1', 400, '2024-01-13', '2024-01-13', 606, '55', 'NFE', 32);
insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, sequencial_categoria_pedido)
  values (99001, 9001, 60, 22);
insert into torva_fis.cte (sequencial_nota_saida) values (99001);
insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, descricao, ncm, unidade_medida, quantidade,
    cfop, total_item, valor_contabil, base_calculo_icms, aliquota_icms, valor_icms, aliquota_ipi, base_calculo_st) values
  (9001, 9001, 'FRETE', null, null, null, 1, 5353, 150.00, 150.00, 150.00, 12, 18.00, null, null),
  (9002, 9002, 'FRETE', null, null, null, 1, 5353, 40.00, 40.00, 0, 0, 0, null, null),
  (9003, 9003, 'FRETE', null, null, null, 1, 2353, 80.00, 80.00, 80.00, 12, 9.60, null, null),
  (9004, 9004, 'A1', 'ABC', '39172300', 'UN', 1, 5102, 50.00, 50.00, 50.00, 18, 9.00, 5, null),
  (9005, 9004, 'C10', E'TUBO\nPVC 20MM', null, 'M', 2, 5102, 20.00, 20.00, 20.00, 12, 2.40, null, null),
  (9006, 9005, 'A1', 'ABD', '39172300', 'PC', 1, 1102, 30.00, 30.00, 30.00, 12, 3.60, null, 40.00);
insert into torva_mat.inutilizacao_cte (codigo_empresa, data_criacao, numero_inicial, numero_final, serie) values
  (60, '2024-01-20 09:30', 11, 10, '1');

insert into torva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_ncm) values (60, '48191000');
insert into torva_mat.material (codigo_material, nome, tipo_material, id_classificacao_fiscal) values
  (6001, 'TUBO', 'P', null), (6002, 'LUVA', 'P', null), (6003, 'CAIXA', 'P', 60);
insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, descricao, codigo_unidade_medida) values
  (6001, 'A1', 6001, 'AAA', 'UN'), (6002, 'B2', 6002, 'LUVA', 'UN'), (6003, 'D3', 6003, 'CAIXA', 'CX');
insert into torva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao) values (60, 60, 'ESTOQUE');
insert into torva_ven.item_tabela_preco (sequencial_tabela_preco, sequencial_produto, data_vigencia, preco) values
  (60, 6001, '2023-01-01', 3.333333), (60, 6001, '2024-01-01', 9), (60, 6003, '2023-01-01', 2.5);
insert into torva_ven.parametros (codigo_empresa, tabela_preco_estoque) values (60, 60), (61, 60);
insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa) values ('ALM60', 60), ('ALM61', 61);
insert into torva_mat.conta_corrente_estoque (quantidade, codigo_material, data_saldo, tipo, codigo_almoxarifado) values
  (10, 6001, '2023-12-20', 'E', 'ALM60'), (2.5, 6001, '2023-12-21', 'E', 'ALM61'),
  (5, 6002, '2023-12-01', 'E', 'ALM60'), (5, 6002, '2023-12-02', 'S', 'ALM60'),
  (4, 6003, '2023-12-03', 'E', 'ALM60'), (99, 6003, '2024-01-02', 'E', 'ALM60');
