-- The group's input items of the month by book date (the later of entry and issue), with the
-- book-tax rule applied: a producer's own entry counts its base and tax only when the rural
-- parameters print the tax in the books (no parameters: they do) or its category is a return.
-- Outer joins throughout, so every quadro reads the same rows (imports have no state row).
SELECT v.codigo_empresa, v.id_nota_fiscal, v.documento, v.serie, trunc(v.cfop)::integer AS cfop,
       coalesce(ci.uf, pr.uf, v.uf) AS uf, v.data_emissao,
       coalesce(v.valor_contabil, 0) AS valor_contabil,
       coalesce(v.base_calculo_icms, 0) * r.conta AS base_calculo,
       round(coalesce(v.valor_icms, 0), 2) * r.conta AS imposto,
       coalesce(v.valor_icms_isentas, 0) * r.conta AS isentas,
       CASE WHEN coalesce(v.valor_icms_outras, 0) > 0 THEN v.valor_icms_outras
            WHEN r.produtor_sem_imposto THEN coalesce(v.valor_contabil, 0)
            ELSE 0 END AS outras,
       coalesce(v.valor_icms_st, 0) AS valor_icms_st
  FROM torva_fis.v_nota_entrada_icms v
  LEFT JOIN torva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = v.sequencial_nota_entrada
  LEFT JOIN torva_pec.propriedade_rural pr ON pr.id_propriedade_rural = ne.id_propriedade_rural
  LEFT JOIN torva_fin.cep cp ON replace(cp.cep, '-', '') = replace(pr.cep, '-', '')
  LEFT JOIN torva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
  LEFT JOIN torva_pec.parametros p ON p.codigo_empresa = v.codigo_empresa
  CROSS JOIN LATERAL (
    SELECT CASE WHEN v.origem IS NULL THEN 0
                WHEN v.origem <> CAST(:origem_produtor AS text) THEN 1
                WHEN coalesce(p.imprime_imposto_livros, 1) <> 0 THEN 1
                WHEN v.imprime_nota_devolucao = 1 THEN 1
                ELSE 0 END AS conta,
           (v.origem = CAST(:origem_produtor AS text) AND coalesce(p.imprime_imposto_livros, 1) = 0
            AND coalesce(v.imprime_nota_devolucao, 0) = 0) AS produtor_sem_imposto) r
 WHERE v.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
   AND greatest(v.data_saida_entrada, v.data_emissao) BETWEEN :data_inicial AND :data_final
   AND coalesce(v.situacao_nfe, '') NOT IN ('C', 'G')
   AND coalesce(v.isenta_valor_contabil, 0) <> 1
