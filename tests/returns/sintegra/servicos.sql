-- The service and export records' fixture, after transporte.sql (company 60 and its group).
-- Outputs of January 2024: telecom bill 1234567 (items S2, S1: type 76 "22", 77 numbered in code
-- order), complement telecom bill 900 to a customer without document (one 77 line, item 997),
-- export 800 packed in two containers of one export invoice (85; 86 flagged, never written).
-- Input: a communication bill of series "U" from MS to company 61 (76 and 77 "21").
delete from torva_nfe.item_nota where id_nota_fiscal between 9500 and 9599;
delete from torva_nfe.nota_fiscal where id_nota_fiscal between 9500 and 9599;
delete from torva_mat.nota_saida where sequencial_nota_saida = 99504;
delete from torva_ven.container where id_container in (9501, 9502);
delete from torva_ven.invoice where id_invoice = 9500;
delete from torva_ven.ordem_venda where id_ordem_venda = 9500;
delete from torva_fis.pais where id_pais = 9500;
delete from torva_ven.categoria_pedido where sequencial_categoria_pedido in (24, 25, 26);
delete from torva_mat.categoria_nota_entrada where sequencial_categoria_entrada = 33;

insert into torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal, operacao, nota_complemento,
    registro_76, tipo_registro_76, registro_77, tipo_registro_77, registro_85, registro_86) values
  (24, 1, 'S', 0, 1, '1', 1, '1', null, null),
  (25, 1, 'S', 1, 1, '1', 1, '1', null, null),
  (26, 1, 'V', 0, null, null, null, null, 1, 1);
insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, registro_76, tipo_registro_76,
    registro_77, tipo_registro_77) values
  (33, 1, 1, '2', 1, '2');

insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
    numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, especie, categoria) values
  (9501, 60, 1, 0, 'A', '1', 1234567, '2024-01-15', '2024-01-15', 601, '22', 'NFST', 24),
  (9502, 60, 1, 0, 'A', '1', 900, '2024-01-16', '2024-01-16', 603, '22', 'NFST', 25),
  (9503, 61, 0, 1, 'A', 'U', 4321, '2024-01-09', '2024-01-09', 605, '21', 'NFSC', 33),
  (9504, 60, 1, 0, 'A', '1', 800, '2024-01-18', '2024-01-18', 604, '55', 'NFE', 26);
insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade, cfop, total_item,
    valor_desconto, valor_contabil, base_calculo_icms, aliquota_icms, valor_icms, valor_icms_isentas,
    valor_icms_outras, valor_unitario) values
  (9501, 9501, 'S2', 1, 5307, 60.00, 2.00, 60.00, 60.00, 25, 15.00, null, null, 60),
  (9502, 9501, 'S1', 3, 5307, 40.00, null, 40.00, 40.00, 25, 10.00, null, null, 13.333333),
  (9503, 9502, 'S3', 1, 5307, 5.00, 1.00, 5.00, 5.00, 25, 1.25, null, null, 5),
  (9504, 9503, 'TEL', null, 1303, 30.00, null, 30.00, 20.00, 17, 3.40, null, 10.00, null),
  (9505, 9504, 'A1', 2, 7101, 100.00, null, 100.00, 0, 0, 0, 100.00, null, 50);
insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, sequencial_pedido)
  values (99504, 9504, 60, 9504);
insert into torva_fis.pais (id_pais, codigo_bacen) values (9500, '2496');
insert into torva_ven.ordem_venda (id_ordem_venda, pais_destino, codigo_empresa) values (9500, 9500, 60);
insert into torva_ven.invoice (id_invoice, id_ordem_venda, numero_sd, data_sd, numero_re, data_aprovacao_documento,
    numero_bl, data_bl, data_averbacao_sd) values
  (9500, 9500, '2024/0001-5', '2024-01-19', '24/0012345-001', '2024-01-17', 'BL-77', '2024-01-20', null);
insert into torva_ven.container (id_container, id_invoice, sequencial_pedido) values
  (9501, 9500, 9504), (9502, 9500, 9504);
