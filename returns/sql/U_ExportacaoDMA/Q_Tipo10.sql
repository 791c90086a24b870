/*PRG 8524*/
-- Inputs per registration, detail number (0 Bahia, 2 abroad, 1 other states) and detail type. A
-- producer's own entry counts its base, exempt and other amounts only when its company prints the
-- tax in the books or the document is a return.
SELECT n.inscricao,
       CASE n.uf WHEN 'BA' THEN 0 WHEN 'EX' THEN 2 ELSE 1 END AS numero_detalhamento,
       n.tipo AS tipo_detalhamento,
       sum(n.valor_contabil) AS valor_contabil,
       sum(CASE WHEN c.conta THEN n.base_calculo_icms ELSE 0 END) AS base_calculo,
       sum(CASE WHEN c.conta THEN n.valor_icms_isentas ELSE 0 END) AS isenta,
       sum(CASE WHEN c.conta THEN n.valor_icms_outras ELSE 0 END) AS outra
  FROM entradas n
  CROSS JOIN LATERAL (SELECT n.origem <> 'FE' OR n.imprime_imposto_livros <> 0 OR n.imprime_nota_devolucao <> 0 AS conta) c
 WHERE n.situacao_nfe NOT IN ('C', 'G')
   AND n.isenta_valor_contabil <> 1
 GROUP BY 1, 2, 3
 ORDER BY 1, 2, 3
