-- The snapshot rebuilt from the inventory the file would declare (the block-H statement's text
-- stands in for the marker): code, description, unit, quantity, unit value and item value of
-- each item, with no ownership, participant or warehouse.
INSERT INTO torva_fis.inventario_efd (id_inventario_efd, empresa, data_inicial, data_final, data_base, cod_item, descricao,
  unid, qtd, vl_unit, vl_item)
SELECT nextval('torva_fis.sq_inventario_efd'), CAST(:empresa AS text), CAST(:data_inicial AS date), CAST(:data_final AS date),
  CAST(:data_base AS date), f.cod_item, f.descricao, f.unid, trunc(f.quantidade, 3), f.valor_unitario, f.valor_item
FROM (
/*Q_Inventario*/
) f
