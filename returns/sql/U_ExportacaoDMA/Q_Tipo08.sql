/*PRG 8524*/
-- Inputs from other states per registration and state. A producer's own entry ('FE') counts its
-- base only when its company prints the tax in the books; without it, its item total goes to
-- "outras" (unless the document is a return).
SELECT n.inscricao, n.uf,
       sum(n.valor_contabil) AS valor_contabil,
       sum(CASE WHEN n.origem <> 'FE' OR n.imprime_imposto_livros = 1 THEN n.base_calculo_icms ELSE 0 END) AS base_icms,
       sum(CASE WHEN n.valor_icms_outras > 0 THEN n.valor_icms_outras
                WHEN n.origem = 'FE' AND n.imprime_imposto_livros = 0 AND n.imprime_nota_devolucao = 0 THEN n.total_item
                ELSE 0 END) AS outra,
       sum(n.base_calculo_icms_st) AS icms_st_outros_produtos
  FROM entradas n
 WHERE n.situacao_nfe NOT IN ('C', 'G')
   AND n.outro_estado
 GROUP BY n.inscricao, n.uf
 ORDER BY n.inscricao, n.uf
