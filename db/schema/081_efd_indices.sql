-- Indexes by which the EFD statements of a month read only that month's rows of a warehouse
-- and material, whatever the history the ledger holds.

-- The month's postings of one warehouse and material (the stock on a date, K200 and block H):
-- the material index alone reads every warehouse's postings of the month and keeps one's; the
-- columns the balance sums are in the index, so the month's rows are read from it alone.
CREATE INDEX IF NOT EXISTS conta_corrente_estoque_almoxarifado
  ON torva_mat.conta_corrente_estoque (codigo_material, codigo_almoxarifado, data_saldo) INCLUDE (tipo, quantidade, peso);
