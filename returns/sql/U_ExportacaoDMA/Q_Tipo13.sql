/*PRG 8524*/
-- Fixed assets, use and consumption and other operations per registration, the outputs' line
-- before the inputs'. Every document of the month takes part (0 outside the lists). The total is
-- the sum of the amounts as written (each rounded to cents).
SELECT t.inscricao, t.status, t.compra_ativo_imobilizado, t.aquisicao_material_uso, t.outras,
       round(t.compra_ativo_imobilizado, 2) + round(t.aquisicao_material_uso, 2) + round(t.outras, 2) AS total
  FROM (
  SELECT s.inscricao, 'S' AS status, 1 AS ordem, 0::numeric AS compra_ativo_imobilizado, 0::numeric AS aquisicao_material_uso,
         sum(CASE WHEN (s.tipo_listado = '07' AND NOT s.exterior) OR s.cfop IN (7551, 7553, 7556, 7930, 7949)
                  THEN s.valor_contabil ELSE 0 END) AS outras
    FROM saidas s
   WHERE s.situacao_nfe NOT IN ('C', 'G')
     AND s.isenta_valor_contabil <> 1
   GROUP BY s.inscricao
  UNION ALL
  SELECT n.inscricao, 'E', 2,
         sum(CASE WHEN (n.tipo_listado = '07' AND NOT n.exterior) OR n.cfop = 3551 THEN n.valor_contabil ELSE 0 END),
         sum(CASE WHEN (n.tipo_listado = '08' AND NOT n.exterior) OR n.cfop = 3556 THEN n.valor_contabil ELSE 0 END),
         sum(CASE WHEN (n.tipo_listado = '09' AND NOT n.exterior) OR n.cfop IN (3553, 3930, 3949)
                  THEN n.valor_contabil ELSE 0 END)
    FROM entradas n
   WHERE n.situacao_nfe NOT IN ('C', 'G')
     AND n.isenta_valor_contabil <> 1
   GROUP BY n.inscricao
  ) t
 ORDER BY t.inscricao, t.ordem
