-- Partial indexes by which the EFD statements of a month find its few rows of a rare kind
-- without reading every row of the month and keeping those.

-- The slaughter-batch postings of a month (K220's livestock reclassifications): the few ledger
-- rows a stock adjustment settled per batch price, by day.
CREATE INDEX IF NOT EXISTS conta_corrente_estoque_lote_abate
  ON torva_mat.conta_corrente_estoque (data_saldo, codigo_material)
  WHERE id_acerto IS NOT NULL AND id_lote_abate_preco IS NOT NULL;

-- The contingency NF-e of a month (1700's runs), by emission date and by entry date: the
-- expression is the statement's own, so the planner knows the index holds all it asks for.
CREATE INDEX IF NOT EXISTS nota_fiscal_contingencia_emissao
  ON torva_nfe.nota_fiscal (codigo_empresa, data_emissao)
  WHERE trim(forma_emissao) IN ('2', '5');
CREATE INDEX IF NOT EXISTS nota_fiscal_contingencia_entrada
  ON torva_nfe.nota_fiscal (codigo_empresa, data_saida_entrada)
  WHERE trim(forma_emissao) IN ('2', '5');
