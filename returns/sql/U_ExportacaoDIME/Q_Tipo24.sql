/*PRG8536*/
-- Quadro 03: the entries row, then the outputs row, over the same rows as quadros 01 and 02.
SELECT 1 AS linha, sum(valor_contabil) AS valor_contabil, sum(base_calculo) AS base_calculo,
       sum(imposto) AS imposto_creditado, sum(isentas) AS isentas, sum(outras) AS outras
  FROM entradas WHERE cfop IS NOT NULL
UNION ALL
SELECT 2, sum(valor_contabil), sum(base_calculo), sum(imposto), sum(isentas), sum(outras)
  FROM saidas WHERE cfop IS NOT NULL
 ORDER BY 1
