-- The assessment fixture: company 10 (MS, alone) with March 2024 documents, February closed;
-- company 20 (MS) for runs side by side; MT, GO and SP companies for the funds and CAT 66.
INSERT INTO torva_fis.empresa (codigo_empresa, cgc, inscricao_estadual, uf, gera_ajuste_difal_e110, gera_extra_apuracao_difal_e110,
                               gera_registro_c197_pcat66, gera_registro_d197_pcat66)
VALUES (10, '10.000.000/0001-10', '281000010', 'MS', 1, 1, 0, 0),
       (20, '20.000.000/0001-20', '281000020', 'MS', 1, 1, 0, 0),
       (30, '30.000.000/0001-30', '131000030', 'MT', 0, 0, 0, 0),
       (40, '40.000.000/0001-40', '101000040', 'GO', 0, 0, 0, 0),
       (50, '50.000.000/0001-50', '110000050', 'SP', 0, 0, 1, 1);

INSERT INTO torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia) VALUES
  (1, 'Crédito presumido', 'C', 0, 0, 1),
  (2, 'Outros débitos', 'D', 0, 0, 1),
  (3, 'Outros créditos', 'C', 0, 0, 1),
  (4, 'Estorno de créditos', 'C', 1, 0, 1),
  (5, 'Estorno de débitos', 'D', 1, 0, 1),
  (6, 'Deduções', 'E', 0, 0, 1),
  (7, 'Estorno do crédito presumido das devoluções', 'C', 1, 0, 1),
  (8, 'FUNDERSUL', 'D', 0, 1, 1),
  (9, 'FEEF', 'D', 0, 1, 1),
  (10, 'Diferencial de alíquota', 'D', 0, 1, 1),
  (11, 'Estorno do crédito da compra de gado', 'C', 1, 0, 1),
  (12, 'FUNDEINFRA', 'T', 0, 0, 1),
  (13, 'Crédito presumido fora da EFD', 'C', 0, 0, 0);
INSERT INTO torva_fis.historico_ipi (id_historico_ipi, descricao, tipo, estorno) VALUES
  (1, 'Outros débitos de IPI', 'D', 0), (2, 'Outros créditos de IPI', 'C', 0);

INSERT INTO torva_fis.parametro_ajuste_apuracao (codigo_empresa, tipo, id_historico_icms, codigo_ajuste)
SELECT e, t, h, c FROM (VALUES (10), (20)) x(e),
  (VALUES ('FU', 8, NULL), ('DA', 10, 'MS050001'), ('DC', 7, 'MS010002'), ('DD', 2, 'MS000002'),
          ('DI', 5, 'MS030001'), ('EG', 11, 'MS010003')) p(t, h, c);

INSERT INTO torva_ven.entidade (id_entidade, uf) VALUES (1, 'SP'), (2, 'PR'), (3, 'GO'), (4, 'MS'), (5, 'MT');
INSERT INTO torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal) VALUES (1, 1), (2, 1), (3, 1), (4, 1), (5, 1);
INSERT INTO torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, estorna_credito_gado)
VALUES (1, 1, 0), (2, 1, 1);
-- FEEF on meat (2) of Mato Grosso; FUNDEINFRA on soy (4) and corn (5) of Goiás
INSERT INTO torva_ven.categoria_ajustes_efd (sequencial_categoria_pedido, finalidade, uf, id_historico_icms, codigo_ajuste_doc_fiscal,
                                             percentual, base_fundo)
VALUES (2, 'FE', 'MT', 9, 'MT70000001', 1.75, NULL),
       (4, 'FI', 'GO', 12, 'GO40000001', 1.65, 'VC'),
       (5, 'FI', 'GO', 12, 'GO40000001', 1.10, 'VC');
INSERT INTO torva_ven.parametros (codigo_empresa, recolhimento_fundeinfra, gerar_contribuicao_fundeinfra) VALUES (40, 'A', 1);

-- February 2024, closed: ICMS 1,500.00, IPI 200.00, ST SP 50.00, DIFAL GO 25.00 carried.
INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, ano, mes, data_inicial, data_final,
                                     saldo_credor_transportar, usuario_fechamento, data_fechamento)
VALUES (1, 10, 'P', 2024, 2, '2024-02-01', '2024-02-29', 1500, 'fiscal', '2024-03-10 10:00');
INSERT INTO torva_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa, data_inicial, data_final, saldo_credor_transportar)
VALUES (1, 10, '2024-02-01', '2024-02-29', 200);
INSERT INTO torva_fis.apuracao_icms_st (id_apuracao_icms, uf, saldo_credor_transportar) VALUES (1, 'SP', 50);
INSERT INTO torva_fis.apuracao_difal (id_apuracao_icms, uf, origem, saldo_credor_transportar) VALUES (1, 'GO', 'D', 25);

-- March 2024, open, header defaults; its manual items.
INSERT INTO torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, ano, mes, data_inicial, data_final)
VALUES (2, 10, 'P', 2024, 3, '2024-03-01', '2024-03-31');
INSERT INTO torva_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, origem, codigo_ajuste, automatico)
VALUES (1, 2, 2, 100, 'M', 'MS000001', 0), (2, 2, 3, 80, 'M', 'MS020001', 0), (3, 2, 4, 20, 'M', 'MS010001', 0),
       (4, 2, 5, 15, 'M', 'MS030002', 0), (5, 2, 6, 50, 'M', 'MS040001', 0);
INSERT INTO torva_fis.apuracao_ipi_item (id_apuracao_ipi, id_historico_ipi, valor) VALUES (2, 1, 30), (2, 2, 10);
SELECT setval('torva_fis.sq_apuracao_icms', 100);
SELECT setval('torva_fis.sq_apuracao_icms_item', 100);

-- March documents of company 10.
INSERT INTO torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, modelo, numero_documento,
                                   serie, data_emissao, data_saida_entrada, categoria, id_entidade_dest)
VALUES (1, 10, 1, 0, 'A', '55', 1, '1', '2024-03-05', '2024-03-05', 1, 4),
       (2, 10, 1, 0, 'A', '55', 2, '1', '2024-03-10', '2024-03-10', 1, 1),
       (3, 10, 1, 0, 'A', '55', 3, '1', '2024-03-11', '2024-03-11', 1, 2),
       (4, 10, 1, 0, 'A', '55', 4, '1', '2024-03-12', '2024-03-12', 1, 3),
       (5, 10, 1, 0, 'C', '55', 5, '1', '2024-03-15', '2024-03-15', 1, 4),
       (11, 10, 0, 1, 'A', '55', 101, '1', '2024-03-01', '2024-03-03', 1, 1),
       (12, 10, 0, 1, 'A', '55', 102, '1', '2024-03-06', '2024-03-08', 1, 2),
       (13, 10, 0, 0, 'A', '55', 103, '1', '2024-03-18', '2024-03-18', 1, 4),
       (14, 10, 0, 0, 'A', '55', 104, '1', '2024-03-25', '2024-03-25', 1, 1),
       (15, 10, 0, 1, 'A', '55', 105, '1', '2024-03-27', '2024-03-28', 2, 4);
INSERT INTO torva_nfe.item_nota (id_item_nota, id_nota_fiscal, cfop, total_item, base_calculo_icms, valor_icms, valor_ipi_item,
  valor_icms_st, valor_credito_presumido, id_historico_cred_presumido, cod_ajuste_credito_presumido, cod_ajuste_presumido_apuracao,
  valor_estorno_debito_indevido, gera_estorno_debito_indevido, valor_fundersul, valor_icms_inter_uf_destino, valor_combate_pobreza,
  diferencial_aliquota_icms, valor_icms_diferencial, cod_ajuste_difal)
VALUES (1, 1, 5101, 10000, 10000, 1700, 1000, NULL, 300, 1, 'MS20000003', 'MS020003', 25, 1, 40, NULL, NULL, NULL, NULL, NULL),
       (2, 2, 6403, 5000, 5000, 600, NULL, 660, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
       (3, 3, 6403, 2500, 2500, 300, NULL, 330, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
       (4, 4, 6108, 2000, 2000, 240, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 140, 40, NULL, NULL, NULL),
       (5, 5, 5101, 3000, 3000, 510, 300, NULL, 90, 1, 'MS20000003', 'MS020003', NULL, NULL, 12, NULL, NULL, NULL, NULL, NULL),
       (11, 11, 2101, 4000, 4000, 480, 200, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
       (12, 12, 2556, 1000, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 5, 50, 'MS70000001'),
       (13, 13, 1201, 1000, 1000, 170, NULL, NULL, 30, 1, 'MS20000003', 'MS020003', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
       (14, 14, 2411, 500, 500, 60, NULL, 66, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
       (15, 15, 1101, 1000, 1000, 120, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
