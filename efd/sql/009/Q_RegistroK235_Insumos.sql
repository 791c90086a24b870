-- K235 from supplies, layout 009: per K230 line, the requisition items of the production
-- control orders that TORVA_FIS.BLOCO_K230 records for it, for its product, whatever their
-- date and warehouse, of materials with an EFD item type; one line per day the requisition was
-- made (its service day when it has none) and material ("M" and its code), the quantity
-- withdrawn, only above 0.
WITH pais AS (
  SELECT * FROM unnest(CAST(:numero_op AS text[]), CAST(:codigo_produto AS text[]))
    WITH ORDINALITY AS x(numero_op, codigo_produto, ordem)
),
ordens AS (
  SELECT DISTINCT x.ordem, x.codigo_produto, b.id_tabela_pcp
  FROM pais x
  JOIN torva_fis.bloco_k230 b ON b.numero_op = x.numero_op AND b.codigo_produto = x.codigo_produto
   AND b.codigo_empresa = CAST(:codigo_empresa AS integer)
   AND b.data_inicial = CAST(:data_inicial AS date) AND b.data_final = CAST(:data_final AS date)
),
insumos AS (
  SELECT o.ordem, o.codigo_produto AS produzido, coalesce(r.data_requisicao, r.data_atendimento) AS dia, m.codigo_material, m.codigo_unidade_medida,
         sum(ir.quantidade_retirada) AS qtde
  FROM ordens o
  JOIN torva_ven.produto p ON p.codigo_produto = o.codigo_produto
  JOIN torva_mat.requisicao r ON r.id_tabela_pcp = o.id_tabela_pcp AND r.sequencial_produto = p.sequencial_produto
  JOIN torva_mat.item_requisicao ir ON ir.id_requisicao = r.id_requisicao
  JOIN torva_mat.material m ON m.codigo_material = ir.codigo_material AND m.id_tipo_item_efd IS NOT NULL
  GROUP BY o.ordem, o.codigo_produto, coalesce(r.data_requisicao, r.data_atendimento), m.codigo_material, m.codigo_unidade_medida
  HAVING sum(ir.quantidade_retirada) <> 0
)
SELECT 'K235' AS reg, torva_fis.efd_data(i.dia) AS dt_saida, 'M' || i.codigo_material AS cod_item,
       torva_fis.efd_quantidade(i.qtde, 3) AS qtd, coalesce(substr(su.cod_item, 1, 60), ' ') AS cod_ins_subst,
       i.ordem AS ordem_pai, i.codigo_unidade_medida, 'M' AS tipo_material, i.codigo_material
FROM insumos i
LEFT JOIN LATERAL torva_fis.efd_substituto_k(i.produzido, i.codigo_material) su ON true
ORDER BY i.ordem, i.dia, i.codigo_material
