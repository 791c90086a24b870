-- The slaughter-batch postings of a month (K220's livestock reclassifications): the few ledger
-- rows a stock adjustment settled per batch price, by day, without reading every posting of the
-- month's materials.
CREATE INDEX IF NOT EXISTS conta_corrente_estoque_lote_abate
  ON torva_mat.conta_corrente_estoque (data_saldo, codigo_material)
  WHERE id_acerto IS NOT NULL AND id_lote_abate_preco IS NOT NULL;
