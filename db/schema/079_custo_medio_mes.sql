-- The moving average unit cost of a material in a company (torva_mat.custo_medio) at the end of
-- a month, with the quantity it was averaged over, one row for every month the pair has a
-- posting in; a month without postings has the state of the latest row before it. Kept by the
-- ledger's and the warehouses' triggers (db/code/321_pkg_saldo_estoque.sql): a cost on a date
-- is this row carried through the date's month's postings, not a walk through the whole ledger.
CREATE TABLE IF NOT EXISTS torva_mat.custo_medio_mes (
  codigo_empresa integer NOT NULL,  -- company (of the postings' warehouses)
  codigo_material bigint NOT NULL,  -- material
  mes date NOT NULL,  -- first day of the month
  quantidade numeric NOT NULL,  -- quantity in the company's stock at the month's end
  custo_medio numeric NOT NULL,  -- average at the month's end, unrounded, as the walk carries it
  PRIMARY KEY (codigo_empresa, codigo_material, mes)
);
