-- 0210: the components of the technical sheet of each item in process or finished (TIPO_ITEM
-- '03' or '04') of a batch of 0200 lines (:codigo_produto and :tipo_item in their order): the
-- sheet's lines that are not of type 'G' and point to no sub-sheet, and every line of the
-- sub-sheet each other such line points to (one level). A component is named by the principal
-- product of its material when the material is of type 'P', else by 'M' and its material code.
-- Its quantity is the sheet's, divided by the item's net weight when the line's unit (else its
-- material's) differs from the item's and that weight is not 0; the loss is 0. After the
-- written fields: the material, its unit and its type (the pre-pass lists them for 0190/0200).
-- 009 takes the lines of type 'G' too, divides every quantity by the item's net weight (1 when
-- it has none) and writes a component once per quantity. 010 names every component by 'M' and
-- its material code.
WITH pais AS (
  SELECT p.codigo_produto, p.ordem
  FROM unnest(CAST(:codigo_produto AS varchar[]), CAST(:tipo_item AS varchar[])) WITH ORDINALITY AS p(codigo_produto, tipo_item, ordem)
  WHERE p.tipo_item IN ('03', '04')
),
produzidos AS (
  SELECT pa.ordem, pr.id_ficha_tecnica, coalesce(pr.codigo_unidade_medida, m.codigo_unidade_medida) AS unidade,
         pr.peso_liquido
  FROM pais pa
  JOIN LATERAL (SELECT x.* FROM torva_ven.produto x
                WHERE x.codigo_produto = pa.codigo_produto
                ORDER BY x.principal DESC NULLS LAST, x.sequencial_produto LIMIT 1) pr ON true
  JOIN torva_pcp.ficha_tecnica f ON f.id_ficha_tecnica = pr.id_ficha_tecnica
  LEFT JOIN torva_mat.material m ON m.codigo_material = pr.codigo_material
),
linhas AS (
  SELECT p.ordem, p.unidade AS unidade_item, p.peso_liquido, i.codigo_material, i.quantidade, i.codigo_unidade_medida
  FROM produzidos p
  JOIN torva_pcp.ficha_tecnica_item i ON i.id_ficha_tecnica = p.id_ficha_tecnica
  WHERE /*TIPO-G-015(I)*/i.tipo IS DISTINCT FROM 'G' AND/*TIPO-G-015(F)*/ i.id_ficha_tecnica_componente IS NULL
  UNION ALL
  SELECT p.ordem, p.unidade, p.peso_liquido, s.codigo_material, s.quantidade, s.codigo_unidade_medida
  FROM produzidos p
  JOIN torva_pcp.ficha_tecnica_item i ON i.id_ficha_tecnica = p.id_ficha_tecnica
  JOIN torva_pcp.ficha_tecnica sf ON sf.id_ficha_tecnica = i.id_ficha_tecnica_componente
  JOIN torva_pcp.ficha_tecnica_item s ON s.id_ficha_tecnica = sf.id_ficha_tecnica
  WHERE /*TIPO-G-015(I)*/i.tipo IS DISTINCT FROM 'G'/*TIPO-G-015(F)*//*TIPO-G-009(R) true TIPO-G-009(R)*/
),
componentes AS (
  SELECT l.ordem, m.codigo_material, m.codigo_unidade_medida, m.tipo_material,
         /*COMPONENTE-015(I)*/CASE WHEN m.tipo_material = 'P' AND nullif(trim(pr.codigo_produto), '') IS NOT NULL THEN trim(pr.codigo_produto)
              ELSE /*COMPONENTE-015(F)*/'M' || l.codigo_material/*COMPONENTE-015(I)*/ END/*COMPONENTE-015(F)*/ AS cod_item_comp,
         /*QUANTIDADE-015(I)*/CASE WHEN coalesce(l.codigo_unidade_medida, m.codigo_unidade_medida) IS DISTINCT FROM l.unidade_item
                   AND coalesce(l.peso_liquido, 0) <> 0
              THEN l.quantidade / l.peso_liquido
              ELSE l.quantidade END/*QUANTIDADE-015(F)*/
         /*QUANTIDADE-009(R) l.quantidade / coalesce(nullif(l.peso_liquido, 0), 1) QUANTIDADE-009(R)*/ AS quantidade
  FROM linhas l
  LEFT JOIN torva_mat.material m ON m.codigo_material = l.codigo_material
  LEFT JOIN LATERAL (SELECT x.codigo_produto FROM torva_ven.produto x
                     WHERE x.codigo_material = l.codigo_material
                     ORDER BY x.principal DESC NULLS LAST, x.sequencial_produto LIMIT 1) pr ON true
)
SELECT '0210' AS reg,
       substr(c.cod_item_comp, 1, 60) AS cod_item_comp,
       replace(to_char(/*SOMA-015(I)*/sum(c.quantidade)/*SOMA-015(F)*//*SOMA-009(R) c.quantidade SOMA-009(R)*/, 'fm9999999999999990.000000'), '.', ',') AS qtd_comp,
       replace(to_char(sum(0), 'fm9999999999999990.0000'), '.', ',') AS perda,
       c.codigo_material,
       c.codigo_unidade_medida,
       c.tipo_material,
       c.ordem AS ordem_pai
FROM componentes c
GROUP BY c.ordem, c.cod_item_comp, c.codigo_material, c.codigo_unidade_medida, c.tipo_material/*SOMA-009(R) , c.quantidade SOMA-009(R)*/
ORDER BY c.ordem, substr(c.cod_item_comp, 1, 60) COLLATE "C", c.codigo_material/*SOMA-009(R) , c.quantidade SOMA-009(R)*/
