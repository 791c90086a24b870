-- The inventory snapshot of the company, period and base date in the editor's grid; a row without
-- item value shows its quantity times its unit value.
SELECT i.id_inventario_efd, i.empresa, i.data_inicial, i.data_final, i.data_base, i.cod_item, i.descricao, i.unid,
       i.qtd, i.vl_unit, coalesce(i.vl_item, round(i.qtd * i.vl_unit, 2)) AS vl_item
FROM torva_fis.inventario_efd i
WHERE i.empresa = :empresa AND i.data_inicial = :data_inicial AND i.data_final = :data_final
  AND i.data_base = :data_base
ORDER BY i.cod_item COLLATE "C", i.id_inventario_efd
