/*PRG#8536*/
-- Quadro 50: the outputs per state, split by customer class (1 non-contributor: natural person,
-- abroad or a registration reading "I..." such as "ISENTO"; 2 contributor); the totals of all
-- states on every row.
SELECT sigla_estado, valor_contabil_nao_contr, valor_contabil_contr, base_calculo_nao_contr, base_calculo_contr,
       outras, icmsst,
       sum(valor_contabil_nao_contr) OVER () AS total_valor_cont_nao_contr,
       sum(valor_contabil_contr) OVER () AS total_valor_contabil_contr,
       sum(base_calculo_nao_contr) OVER () AS total_base_calculo_nao_contr,
       sum(base_calculo_contr) OVER () AS total_base_calculo_contr,
       sum(outras) OVER () AS total_outras,
       sum(icmsst) OVER () AS total_icmsst
  FROM (
  SELECT uf AS sigla_estado,
         sum(CASE WHEN classe = 1 THEN valor_contabil ELSE 0 END) AS valor_contabil_nao_contr,
         sum(CASE WHEN classe = 2 THEN valor_contabil ELSE 0 END) AS valor_contabil_contr,
         sum(CASE WHEN classe = 1 THEN base_calculo ELSE 0 END) AS base_calculo_nao_contr,
         sum(CASE WHEN classe = 2 THEN base_calculo ELSE 0 END) AS base_calculo_contr,
         sum(isentas + outras) AS outras,
         sum(valor_icms_st) AS icmsst
    FROM (SELECT s.*, CASE WHEN s.tipo_entidade IN ('F', 'E') OR upper(trim(s.rg_inscricao)) LIKE 'I%' THEN 1 ELSE 2 END
                        AS classe
            FROM saidas s) s
   GROUP BY uf
) estados
 ORDER BY sigla_estado
