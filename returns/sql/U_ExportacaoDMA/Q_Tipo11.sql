/*PRG 8524*/
-- Outputs per registration, detail number (0 Bahia or no state, 2 abroad, 1 other states), detail
-- type and company of the group.
SELECT s.inscricao,
       CASE s.uf WHEN 'BA' THEN 0 WHEN '' THEN 0 WHEN 'EX' THEN 2 ELSE 1 END AS numero_detalhamento,
       s.tipo AS tipo_detalhamento,
       s.codigo_empresa,
       sum(s.valor_contabil) AS valor_contabil,
       sum(s.base_calculo_icms) AS base_calculo,
       sum(s.valor_icms_isentas) AS isenta,
       sum(s.valor_icms_outras) AS outra
  FROM saidas s
 WHERE s.situacao_nfe NOT IN ('C', 'G')
   AND s.isenta_valor_contabil <> 1
 GROUP BY 1, 2, 3, 4
 ORDER BY 1, 2, 3, 4
