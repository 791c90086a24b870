-- The rebuild of the inventory snapshot: every source row (Q_Inventario's text stands in for
-- the marker) stored for the company, period and base date. A row keeps its participant and
-- warehouse only when it names a third party (a participant id above 0). 013 stores both of
-- every row, 0 where the row has none; 012 stores no ownership, participant or warehouse.
/*PRG# 8819*/
INSERT INTO torva_fis.inventario_efd (id_inventario_efd, empresa, data_inicial, data_final, data_base,
  cod_item, descricao, unid, qtd, vl_unit, vl_item/*PROPRIEDADE-018(I)*/, ind_prop, cod_part, codigo_almoxarifado/*PROPRIEDADE-018(F)*/)
SELECT nextval('torva_fis.sq_inventario_efd'), CAST(:empresa AS text), CAST(:data_inicial AS date),
  CAST(:data_final AS date), CAST(:data_base AS date), f.cod_item, f.descricao, f.unid, f.qtd, f.vl_unit,
  f.vl_item/*PROPRIEDADE-018(I)*/, f.ind_prop/*PROPRIEDADE-018(F)*/
  /*TERCEIRO-018(I)*/,
  CASE WHEN f.cod_part ~ '^[0-9]+$' AND f.cod_part::numeric > 0 THEN f.cod_part END,
  CASE WHEN f.cod_part ~ '^[0-9]+$' AND f.cod_part::numeric > 0 THEN f.codigo_almoxarifado END
  /*TERCEIRO-018(F)*/
  /*TERCEIRO-013(R), coalesce(f.cod_part, '0'), coalesce(f.codigo_almoxarifado, '0') TERCEIRO-013(R)*/
FROM (
/*Q_Inventario*/
) f
