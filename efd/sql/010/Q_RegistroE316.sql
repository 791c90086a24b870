-- E316 of layout 010: the obligation of the E310 line's DIFAL row when it has tax to pay, per due
-- date and revenue code.
SELECT 'E316' AS reg,
       '003' AS cod_or,
       torva_fis.efd_valor(sum(d.imposto_recolher)) AS vl_or,
       torva_fis.efd_data(d.data_vencimento_recolher) AS dt_vcto,
       d.codigo_receita_efd AS cod_rec,
       NULL::text AS num_proc, NULL::text AS ind_proc, NULL::text AS proc, NULL::text AS txt_compl,
       to_char(a.data_final, 'MMYYYY') AS mes_ref,
       p.ordem AS ordem_pai
FROM unnest(CAST(:p_id_apuracao_difal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN torva_fis.apuracao_difal d ON d.id_apuracao_difal = p.id AND d.id_apuracao_icms = :id_apuracao_icms
JOIN torva_fis.apuracao_icms a ON a.id_apuracao_icms = d.id_apuracao_icms
WHERE coalesce(d.imposto_recolher, 0) <> 0
GROUP BY p.ordem, d.data_vencimento_recolher, d.codigo_receita_efd, a.data_final
ORDER BY p.ordem, d.data_vencimento_recolher, d.codigo_receita_efd
