/*PROG#8536 */
-- Quadro 49: the inputs per state (the rural property's city state when the invoice names one),
-- tax substitution split into petroleum and energy purchases and the rest; the totals of all
-- states on every row.
SELECT sigla_estado, valor_contabil, valor_base_calculo, valor_outras, valor_subst_trib_petr_energia,
       valor_subst_outros_prod,
       sum(valor_contabil) OVER () AS total_valor_contabil,
       sum(valor_base_calculo) OVER () AS total_valor_base_calculo,
       sum(valor_outras) OVER () AS total_valor_outras,
       sum(valor_subst_trib_petr_energia) OVER () AS total_valor_st_petr_energia,
       sum(valor_subst_outros_prod) OVER () AS total_valor_subst_outros_prod
  FROM (
  SELECT uf AS sigla_estado,
         sum(valor_contabil) AS valor_contabil,
         sum(round(base_calculo, 2)) AS valor_base_calculo,
         sum(round(isentas, 2) + round(outras, 2)) AS valor_outras,
         sum(CASE WHEN cfop BETWEEN 1250 AND 1257 OR cfop BETWEEN 2250 AND 2257 OR cfop IN (3250, 3251)
                    OR cfop IN (1651, 1652, 1653, 2651, 2652, 2653)
                    OR cfop BETWEEN 1658 AND 1664 OR cfop BETWEEN 2658 AND 2664
                  THEN valor_icms_st ELSE 0 END) AS valor_subst_trib_petr_energia,
         sum(CASE WHEN cfop BETWEEN 1250 AND 1257 OR cfop BETWEEN 2250 AND 2257 OR cfop IN (3250, 3251)
                    OR cfop IN (1651, 1652, 1653, 2651, 2652, 2653)
                    OR cfop BETWEEN 1658 AND 1664 OR cfop BETWEEN 2658 AND 2664
                  THEN 0 ELSE valor_icms_st END) AS valor_subst_outros_prod
    FROM entradas
   GROUP BY uf
) estados
 ORDER BY sigla_estado
