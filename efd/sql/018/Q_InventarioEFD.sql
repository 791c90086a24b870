-- The H010 item editor's grid: the snapshot rows of the company, period and base date, an item
-- value of none shown as quantity times unit value, with the ownership as text and the third
-- party's name (012: neither).
/*PRG# 8819*/
SELECT i.id_inventario_efd, i.empresa, i.data_inicial, i.data_final, i.data_base, i.cod_item, i.descricao, i.unid,
       i.qtd, i.vl_unit, coalesce(i.vl_item, round(i.qtd * i.vl_unit, 2)) AS vl_item
       /*PROPRIEDADE-018(I)*/,
       CASE i.ind_prop WHEN 1 THEN 'Próprio Posse de Terceiro' WHEN 2 THEN 'Estoque de Terceiro' ELSE 'Próprio' END AS "Tipo",
       e.nome AS nome_entidade_terceiro
       /*PROPRIEDADE-018(F)*/
FROM torva_fis.inventario_efd i
/*PROPRIEDADE-018(I)*/
LEFT JOIN torva_ven.entidade e ON trim(i.cod_part) ~ '^[0-9]+$' AND e.id_entidade = trim(i.cod_part)::bigint
/*PROPRIEDADE-018(F)*/
WHERE i.empresa = :empresa AND i.data_inicial = :data_inicial AND i.data_final = :data_final
  AND i.data_base = :data_base
