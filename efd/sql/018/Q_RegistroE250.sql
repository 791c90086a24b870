-- E250: the ICMS-ST obligation of each E200 state, per obligation code, due date and revenue
-- code, also when it is 0 (tax to pay plus the extra-assessment debits).
SELECT 'E250' AS reg,
       o.codigo_obrigacao AS cod_or,
       coalesce(sum(s.imposto_recolher), 0)
         /*VL-OR-EXTRA-018(I)*/ + coalesce(sum(s.valor_icms_extra_apuracao_st), 0) /*VL-OR-EXTRA-018(F)*/ AS vl_or,
       torva_fis.efd_data(s.data_vencimento_recolher) AS dt_vcto,
       s.codigo_receita_efd AS cod_rec,
       NULL::text AS num_proc, NULL::text AS ind_proc, NULL::text AS proc, NULL::text AS txt_compl,
       to_char(a.data_final, 'MMYYYY') AS mes_ref,
       p.ordem AS ordem_pai
FROM unnest(CAST(:id_apuracao_icms_st AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN torva_fis.apuracao_icms_st s ON s.id_apuracao_icms_st = p.id
JOIN torva_fis.apuracao_icms a ON a.id_apuracao_icms = s.id_apuracao_icms
LEFT JOIN torva_fis.tabela_obrigacao_icms o ON o.id_tabela_obrigacao_icms = /*OBRIGACAO-018(I)*/s/*OBRIGACAO-018(F)*//*OBRIGACAO-007(R) a OBRIGACAO-007(R)*/.id_tabela_obrigacao_icms
GROUP BY p.ordem, o.codigo_obrigacao, s.data_vencimento_recolher, s.codigo_receita_efd, a.data_final
ORDER BY p.ordem, s.data_vencimento_recolher
