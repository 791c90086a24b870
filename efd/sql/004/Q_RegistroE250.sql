-- E250: the ICMS-ST obligation of each E210's state as its page's payment data give it: the tax
-- to pay plus the extra-assessment debits, with the page's obligation, due date and revenue
-- code; none when nothing is owed. 002 and 003 write no MES_REF (9 fields).
SELECT 'E250' AS reg,
       o.codigo_obrigacao AS cod_or,
       torva_fis.efd_valor(coalesce(s.imposto_recolher, 0) + coalesce(s.valor_icms_extra_apuracao_st, 0)) AS vl_or,
       torva_fis.efd_data(s.data_vencimento_recolher) AS dt_vcto,
       s.codigo_receita_efd AS cod_rec,
       NULL::text AS num_proc, NULL::text AS ind_proc, NULL::text AS proc, NULL::text AS txt_compl,
       to_char(a.data_final, 'MMYYYY') AS mes_ref,
       p.ordem AS ordem_pai
FROM unnest(CAST(:id_apuracao_icms_st AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN torva_fis.apuracao_icms_st s ON s.id_apuracao_icms_st = p.id
JOIN torva_fis.apuracao_icms a ON a.id_apuracao_icms = s.id_apuracao_icms
LEFT JOIN torva_fis.tabela_obrigacao_icms o ON o.id_tabela_obrigacao_icms = s.id_tabela_obrigacao_icms
WHERE coalesce(s.imposto_recolher, 0) + coalesce(s.valor_icms_extra_apuracao_st, 0) > 0
ORDER BY p.ordem
