/*PRG#8536*/
SELECT cfop, codigo_empresa, sum(valor_contabil) AS valor_contabil, sum(base_calculo) AS base_calculo,
       sum(imposto) AS imposto_debitado, sum(isentas) AS isentas, sum(outras) AS outras
  FROM saidas
 WHERE cfop IS NOT NULL
 GROUP BY cfop, codigo_empresa
 ORDER BY cfop, codigo_empresa
