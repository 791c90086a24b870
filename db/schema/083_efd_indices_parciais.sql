-- Partial indexes by which the EFD statements of a month find its few rows of a rare kind
-- without reading every row of the month and keeping those.

-- The slaughter-batch postings of a month (K220's livestock reclassifications): the few ledger
-- rows a stock adjustment settled per batch price, by day.
CREATE INDEX IF NOT EXISTS conta_corrente_estoque_lote_abate
  ON torva_mat.conta_corrente_estoque (data_saldo, codigo_material)
  WHERE id_acerto IS NOT NULL AND id_lote_abate_preco IS NOT NULL;

-- The contingency NF-e of a month (1700's runs and 1710's cancelled numbers), by emission date
-- and by entry date. The predicate holds both ways the statements name the emission form: as
-- stored, trimmed ('2', '5'), and as the invoice views' number (digits alone, 2 or 5: the same
-- digit after any leading zeros), so either finds all its rows in the index.
CREATE INDEX IF NOT EXISTS nota_fiscal_contingencia_emissao
  ON torva_nfe.nota_fiscal (codigo_empresa, data_emissao)
  WHERE trim(forma_emissao) IN ('2', '5') OR ltrim(forma_emissao, '0') IN ('2', '5');
CREATE INDEX IF NOT EXISTS nota_fiscal_contingencia_entrada
  ON torva_nfe.nota_fiscal (codigo_empresa, data_saida_entrada)
  WHERE trim(forma_emissao) IN ('2', '5') OR ltrim(forma_emissao, '0') IN ('2', '5');
