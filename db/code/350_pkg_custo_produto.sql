-- Cost of produced items.
CREATE SCHEMA IF NOT EXISTS pkg_custo_produto;
GRANT USAGE ON SCHEMA pkg_custo_produto TO torva_user;
-- The product is a key: an integer, as its column, so that the call made per inventory item
-- reads the product through its key. The float form of earlier builds goes first.
SET LOCAL client_min_messages = warning;  -- no notice for a database that never had it
DROP FUNCTION IF EXISTS pkg_custo_produto.custo_produto(double precision, timestamp, text);

-- Unit cost of a product on a date: production enters stock at its cost, so this is the moving
-- average cost (torva_mat.custo_medio) of the product's material in the company of the
-- warehouse. 0 when the product, the warehouse or a costed entry is missing.
CREATE OR REPLACE FUNCTION pkg_custo_produto.custo_produto(
  p_sequencial_produto bigint, p_data timestamp, p_codigo_almoxarifado text)
RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce((
    SELECT torva_mat.custo_medio(p.codigo_material, p_data, a.codigo_empresa)
    FROM torva_ven.produto p, torva_mat.almoxarifado a
    WHERE p.sequencial_produto = p_sequencial_produto
      AND a.codigo_almoxarifado = p_codigo_almoxarifado), 0)
$$;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pkg_custo_produto TO torva_user;
