-- K250 of layouts 010 and 009: processing by third parties by its returns: per production
-- control order on a line of type 'B' of the company closed in the period (010: by its
-- DATA_FECHAMENTO, 009: by its DATA_ENCERRAMENTO), the items of EFD item type '03' or '04' of the
-- input invoices recorded as its returns (the item's product, else "M" and its material), summed
-- per closing day, item and order. The written quantity as a number, the order and the item bind
-- K255.
WITH retornos AS (
  SELECT t.id_tabela_pcp, t.fechamento AS data_encerramento,
         coalesce(nullif(trim(it.codigo_produto), ''), 'M' || ie.codigo_material) AS cod_item,
         min(ie.codigo_material) AS codigo_material, min(m.codigo_unidade_medida) AS codigo_unidade_medida,
         sum(ie.quantidade) AS qtde
  FROM (SELECT tp.*, /*FECHAMENTO-010(I)*/tp.data_fechamento/*FECHAMENTO-010(F)*/
               /*FECHAMENTO-009(R) tp.data_encerramento FECHAMENTO-009(R)*/ AS fechamento
        FROM torva_pcp.tabela_pcp tp) t
  JOIN torva_pcp.linha_producao lp ON lp.id_linha_producao = t.id_linha_producao AND lp.tipo_processo = 'B'
   AND lp.codigo_empresa = CAST(:codigo_empresa AS integer)
  JOIN torva_pcp.tabela_pcp_ret_beneficiamento rb ON rb.id_tabela_pcp = t.id_tabela_pcp
  JOIN torva_mat.item_entrada ie ON ie.sequencial_nota_entrada = rb.sequencial_nota_entrada
  LEFT JOIN torva_nfe.item_nota it ON it.id_item_nota = ie.id_item_nota
  JOIN torva_mat.material m ON m.codigo_material = ie.codigo_material
  JOIN torva_fis.tipo_item_efd te ON te.id_tipo_item_efd = m.id_tipo_item_efd AND te.codigo_tipo_efd IN ('03', '04')
  WHERE t.fechamento BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
  GROUP BY t.id_tabela_pcp, t.fechamento, coalesce(nullif(trim(it.codigo_produto), ''), 'M' || ie.codigo_material)
)
SELECT 'K250' AS reg, torva_fis.efd_data(r.data_encerramento) AS dt_prod, substr(r.cod_item, 1, 60) AS cod_item,
       torva_fis.efd_quantidade(r.qtde, 3) AS qtd, r.id_tabela_pcp, r.cod_item AS codigo_produto,
       round(r.qtde, 3) AS quantidade, CASE WHEN r.cod_item = 'M' || r.codigo_material THEN 'M' ELSE 'P' END AS tipo_material,
       r.codigo_material, r.codigo_unidade_medida
FROM retornos r
ORDER BY r.data_encerramento, r.cod_item COLLATE "C", r.id_tabela_pcp
