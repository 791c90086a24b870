-- Quadro 11 (record 32) on top of cadastro.sql, January 2024, company 60. Categories: 93 (record 54,
-- items), 94 (record 54, complements), 95 (not in record 54). Outputs: 9401 (sale items by unit and by
-- weight), 9402 (goods returned to a supplier), 9403 (loose item), 9404 (complement with three tax
-- rows), 9405 (cancelled), 9406 (category 95), 9407 (February). State rows of assessment 9500 for SC
-- and PR: its credit adjustment counts once.
insert into torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal, isenta_valor_contabil, registro_54,
                                        tipo_registro_54) values
  (93, 1, 0, 1, 'I'), (94, 1, 0, 1, 'C'), (95, 1, 0, 0, 'I');
insert into torva_fin.cliente (codigo_cliente, razao_social, uf) values (9901, 'CLIENTE SC', 'SC');
insert into torva_mat.fornecedor (codigo_fornecedor, razao_social) values (9901, 'FORNECEDOR SC');
insert into torva_mat.material (codigo_material, nome) values (9901, 'EMBALAGEM');
insert into torva_ven.produto (sequencial_produto, codigo_produto, tipo_unidade_medida) values
  (9901, 'P32U', 'U'), (9902, 'P32K', 'K');
insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente,
                                  sequencial_categoria_pedido, situacao, nota_saida, serie, data_emissao, valor_total) values
  (9401, 9150, 60, 9901, 93, 'A', '401', '1', '2024-01-20', 235.00),
  (9402, 9151, 60, 9901, 93, 'A', '402', '1', '2024-01-21', 30.00),
  (9403, 9152, 60, 9901, 93, 'A', '403', '1', '2024-01-22', 40.00),
  (9404, 9153, 60, 9901, 94, 'A', '404', '1', '2024-01-23', 5.00),
  (9405, 9154, 60, 9901, 93, 'C', '405', '1', '2024-01-24', 1000.00),
  (9406, 9155, 60, 9901, 95, 'A', '406', '1', '2024-01-25', 1000.00),
  (9407, 9156, 60, 9901, 93, 'A', '407', '1', '2024-02-01', 1000.00);
insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
    numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, especie, categoria, origem) values
  (9150, 60, 1, 0, 'A', '1', 401, '2024-01-20', '2024-01-20', 9901, '55', 'NFE', 91, 'N');
insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade, cfop) values
  (50, 9150, 'P32U', 2, 5401), (51, 9150, 'P32K', 1, 5102);
insert into torva_ven.item_saida_produto (id_item_nota, quantidade, peso, valor_unitario, valor_ipi, aliquota_icms,
                                          valor_icms_nfe, base_calculo_icms_st) values
  (50, 2, 9, 100.00, 10.00, 17, 34.00, 250.00), (51, 1, 3.5, 10.00, 0, 0, 0, 0);
insert into torva_mat.nota_devolucao (id_nota_devolucao, sequencial_nota_saida, codigo_fornecedor) values (9501, 9402, 9901);
insert into torva_mat.entrada_nota_devolucao (id_entrada_nota_devolucao, id_nota_devolucao, sequencial_nota_entrada) values
  (9601, 9501, 9201);
insert into torva_mat.item_nota_devolucao (id_entrada_nota_devolucao, codigo_material, quantidade, valor_unitario,
                                           valor_ipi_nfe, base_calculo_icms, aliquota_icms_nfe, valor_icms_nfe,
                                           base_calculo_icms_st) values
  (9601, 9901, 3, 10.00, 1.50, 30.00, 12, 3.60, 0);
insert into torva_mat.item_nota_servico (sequencial_nota_saida, valor_total, ipi_valor, icms, valor_icms_nfe,
                                         base_calculo_icms_st) values
  (9403, 40.00, 0, 6.80, 6.80, 45.00), (9405, 1000.00, 0, 170.00, 170.00, 0), (9406, 1000.00, 0, 170.00, 170.00, 0),
  (9407, 1000.00, 0, 170.00, 170.00, 0);
insert into torva_fis.tributacao_saida (sequencial_nota_saida, codigo_tipo_imposto, codigo_tipo_tributacao, base_calculo,
                                        imposto_debitado) values
  (9404, 1, 1, 0, 0.85), (9404, 1, 4, 12.00, 1.20), (9404, 2, 1, 0, 0.10);
-- Assessment 9500's state rows (it is open, see cadastro.sql).
insert into torva_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida,
                                        saldo_credor_periodo_anterior, imposto_recolher, saldo_credor_transportar) values
  (9501, 9500, 'SC', 20.00, 5.00, 15.00, 0), (9502, 9500, 'PR', 10.00, 0, 0, 3.00);
