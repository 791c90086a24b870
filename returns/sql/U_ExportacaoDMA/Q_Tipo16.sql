/*PRG 8524*/
-- Tax substitution per registration: the ST of the inputs (antecipation) and of the outputs
-- (retention) of the month.
SELECT t.inscricao, sum(t.antecipacao) AS icms_st_antecipacao, sum(t.retencao) AS icms_st_retencao
  FROM (
  SELECT n.inscricao, CASE WHEN n.situacao_nfe IN ('C', 'G') THEN 0 ELSE n.valor_icms_st END AS antecipacao,
         0 AS retencao
    FROM entradas n
   WHERE n.valor_icms_st > 0
  UNION ALL
  SELECT s.inscricao, 0, CASE WHEN s.situacao_nfe IN ('C', 'R') THEN 0 ELSE s.valor_icms_st END
    FROM saidas s
   WHERE s.valor_icms_st > 0
  ) t
 GROUP BY t.inscricao
 ORDER BY t.inscricao
