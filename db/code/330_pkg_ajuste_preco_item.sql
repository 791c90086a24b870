-- Prices of the price tables (TORVA_VEN.ITEM_TABELA_PRECO).
CREATE SCHEMA IF NOT EXISTS pkg_ajuste_preco_item;
GRANT USAGE ON SCHEMA pkg_ajuste_preco_item TO torva_user;

-- The product's price in the table on the date: the price whose validity began last on or
-- before the date; null when the table has none for the product by then, or when the table is
-- cancelled.
CREATE OR REPLACE FUNCTION pkg_ajuste_preco_item.preco_calculado_data(
  p_sequencial_tabela_preco double precision, p_sequencial_produto double precision, p_data timestamp)
RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT i.preco
  FROM torva_ven.item_tabela_preco i
  JOIN torva_ven.tabela_preco t ON t.sequencial_tabela_preco = i.sequencial_tabela_preco
  WHERE i.sequencial_tabela_preco = p_sequencial_tabela_preco
    AND i.sequencial_produto = p_sequencial_produto
    AND i.data_vigencia <= p_data::date
    AND coalesce(t.cancelado, 0) = 0
  ORDER BY i.data_vigencia DESC
  LIMIT 1
$$;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pkg_ajuste_preco_item TO torva_user;
