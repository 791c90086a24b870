/*PRG 8524*/
-- Outputs to other states per registration and state, split by the counterpart's class.
SELECT s.inscricao, s.uf,
       sum(CASE WHEN s.nao_contribuinte THEN s.valor_contabil ELSE 0 END) AS valor_contabil_nao_contr,
       sum(CASE WHEN s.nao_contribuinte THEN 0 ELSE s.valor_contabil END) AS valor_contabil_contr,
       sum(CASE WHEN s.nao_contribuinte THEN s.base_calculo_icms ELSE 0 END) AS base_calculo_nao_contribuinte,
       sum(CASE WHEN s.nao_contribuinte THEN 0 ELSE s.base_calculo_icms END) AS base_calculo_contribuinte,
       sum(s.valor_icms_outras) AS outra,
       sum(s.base_calculo_icms_st) AS icms_st
  FROM saidas s
 WHERE s.situacao_nfe NOT IN ('C', 'G')
   AND s.isenta_valor_contabil <> 1
   AND s.outro_estado
 GROUP BY s.inscricao, s.uf
 ORDER BY s.inscricao, s.uf
