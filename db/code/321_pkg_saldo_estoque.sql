-- Stock balances from the ledger TORVA_MAT.CONTA_CORRENTE_ESTOQUE (see torva_mat.estoque_atual).
CREATE SCHEMA IF NOT EXISTS pkg_saldo_estoque;
GRANT USAGE ON SCHEMA pkg_saldo_estoque TO torva_user;

-- Quantity and weight in stock at the end of the date, one row per warehouse and material that
-- has either; a null company, warehouse or material takes all of them. No rows without a date.
CREATE OR REPLACE FUNCTION pkg_saldo_estoque.ppl_saldo_estoque_atual(
  p_codigo_empresa double precision, p_codigo_almoxarifado text, p_codigo_material double precision,
  p_data timestamp)
RETURNS TABLE (codigo_empresa integer, codigo_almoxarifado varchar, codigo_material bigint,
               quantidade numeric, peso numeric)
LANGUAGE sql STABLE AS $$
  SELECT a.codigo_empresa, c.codigo_almoxarifado, c.codigo_material,
         sum(CASE c.tipo WHEN 'E' THEN coalesce(c.quantidade, 0) WHEN 'S' THEN -coalesce(c.quantidade, 0) ELSE 0 END),
         sum(CASE c.tipo WHEN 'E' THEN coalesce(c.peso, 0) WHEN 'S' THEN -coalesce(c.peso, 0) ELSE 0 END)
  FROM torva_mat.conta_corrente_estoque c
  JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = c.codigo_almoxarifado
  WHERE (p_codigo_empresa IS NULL OR a.codigo_empresa = p_codigo_empresa)
    AND (p_codigo_almoxarifado IS NULL OR c.codigo_almoxarifado = p_codigo_almoxarifado)
    AND (p_codigo_material IS NULL OR c.codigo_material = p_codigo_material)
    AND c.data_saldo <= p_data::date
  GROUP BY a.codigo_empresa, c.codigo_almoxarifado, c.codigo_material
  HAVING sum(CASE c.tipo WHEN 'E' THEN coalesce(c.quantidade, 0) WHEN 'S' THEN -coalesce(c.quantidade, 0) ELSE 0 END) <> 0
      OR sum(CASE c.tipo WHEN 'E' THEN coalesce(c.peso, 0) WHEN 'S' THEN -coalesce(c.peso, 0) ELSE 0 END) <> 0
  ORDER BY a.codigo_empresa, c.codigo_almoxarifado, c.codigo_material
$$;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pkg_saldo_estoque TO torva_user;
