-- What lets a month's statements read the month, whatever the history the database holds: the
-- stock balance at each month's end, and indexes on the dates and keys by which the EFD
-- statements reach a period's rows of tables that grow with every month.

-- The stock balance of a warehouse and material at the end of a month (quantity and weight, as
-- the ledger TORVA_MAT.CONTA_CORRENTE_ESTOQUE sums them), one row for every month the pair has a
-- posting in; a month without postings has the balance of the latest row before it. Kept by the
-- ledger's triggers (db/code/321_pkg_saldo_estoque.sql): a balance on a date is that row plus
-- the date's month's postings, not the sum of every posting ever made.
CREATE TABLE IF NOT EXISTS torva_mat.saldo_estoque_mes (
  codigo_almoxarifado varchar(60) NOT NULL,  -- warehouse
  codigo_material bigint NOT NULL,  -- material
  mes date NOT NULL,  -- first day of the month
  quantidade numeric NOT NULL,  -- quantity in stock at the month's end
  peso numeric NOT NULL,  -- weight in stock at the month's end
  PRIMARY KEY (codigo_almoxarifado, codigo_material, mes)
);

-- The postings of a composed input item (K220).
CREATE INDEX IF NOT EXISTS conta_corrente_estoque_composto ON torva_mat.conta_corrente_estoque (id_item_entrada_composto)
  WHERE id_item_entrada_composto IS NOT NULL;
-- Orders closed on a day (K255, K301, K302) and their returns from processing.
CREATE INDEX IF NOT EXISTS tabela_pcp_encerramento ON torva_pcp.tabela_pcp (data_encerramento);
CREATE INDEX IF NOT EXISTS tabela_pcp_ret_beneficiamento_tabela ON torva_pcp.tabela_pcp_ret_beneficiamento (id_tabela_pcp);
-- K220's reclassifications: shipments of a period's product postings, orders' produced items,
-- product transformations closed in the period.
CREATE INDEX IF NOT EXISTS conta_corrente_produto_data ON torva_ven.conta_corrente_produto (data_saldo);
CREATE INDEX IF NOT EXISTS item_pedido_conta_corrente_entrada ON torva_ven.item_pedido (seq_conta_corrente_entrada);
CREATE INDEX IF NOT EXISTS item_pedido_lote_item ON torva_ven.item_pedido_lote (id_item_pedido);
CREATE INDEX IF NOT EXISTS ordem_producao_tabela ON torva_pcp.ordem_producao (id_tabela_pcp);
CREATE INDEX IF NOT EXISTS tabela_pcp_programacao ON torva_pcp.tabela_pcp (data_programacao);
CREATE INDEX IF NOT EXISTS transformacao_produto_fechamento ON torva_pcp.transformacao_produto (data_fechamento);
CREATE INDEX IF NOT EXISTS item_transformacao_produto_transformacao ON torva_pcp.item_transformacao_produto (id_transformacao_produto);
-- The CIAP ledger's rows of a period (0150, 0300, G110, G125 and the registers of the assets).
CREATE INDEX IF NOT EXISTS conta_corrente_ciap_referencia ON torva_fis.conta_corrente_ciap (data_referencia);
