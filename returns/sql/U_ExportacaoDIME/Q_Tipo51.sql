/*PRG8536*/
-- Quadro 51: the tax rows of the month's book inputs of the IN-list key-1 companies; a row
-- repeated with the same invoice, kinds, base and tax counts once.
WITH tributos AS (
  SELECT DISTINCT t.sequencial_nota_entrada, t.codigo_tipo_tributacao, t.codigo_tipo_imposto, t.base_calculo,
         t.imposto_creditado
    FROM torva_mat.tributacao_entrada t
    JOIN torva_mat.nota_entrada n ON n.sequencial_nota_entrada = t.sequencial_nota_entrada
    JOIN torva_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = n.sequencial_categoria_entrada
   WHERE n.codigo_empresa IN (SELECT k.numero FROM torva.clausula_in k WHERE k.chave = 1)
     AND n.data_livro BETWEEN :data_inicial AND :data_final
     AND coalesce(n.situacao, '') NOT IN ('C', 'R')
     AND c.livro_fiscal = 1
     AND coalesce(c.isenta_valor_contabil, 0) <> 1
     AND (coalesce(t.base_calculo, 0) + coalesce(t.imposto_creditado, 0) <> 0 OR coalesce(n.valor_total, 0) = 0)
), itens AS (
  SELECT coalesce(sum(base_calculo) FILTER (WHERE codigo_tipo_imposto = 11 AND codigo_tipo_tributacao = 1), 0) AS item_010,
         0 AS item_020,
         coalesce(sum(imposto_creditado) FILTER (WHERE codigo_tipo_imposto = 2 AND codigo_tipo_tributacao = 1), 0) AS item_030,
         coalesce(sum(imposto_creditado) FILTER (WHERE codigo_tipo_imposto = 1 AND codigo_tipo_tributacao = 5), 0) AS item_040,
         0 AS item_050
    FROM tributos
)
SELECT item_010, item_020, item_030, item_040, item_050, item_010 + item_020 + item_030 + item_040 + item_050 AS item_980,
       0 AS item_060, 0 AS item_070, 0 AS item_080, 0 AS item_090, 0 AS item_990
  FROM itens
