-- CR 25 to CR 28 of 02.10: the reimbursement rows of the items of one sub-item in the company's
-- assessments of the period of one kind (own or ST), so each row follows the record of its own
-- assessment.
SELECT r.id_ressarcimento, r.tipo_tabela, btrim(coalesce(r.ie, '')) AS ie, btrim(coalesce(r.nota_fiscal, '')) AS nota_fiscal,
       coalesce(r.codigo_autorizacao, '') AS codigo_autorizacao, r.valor
FROM torva_fis.apuracao_icms a
JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms = a.id_apuracao_icms
JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
JOIN torva_fis.ressarcimento r ON r.id_apuracao_icms_item = i.id_apuracao_icms_item
WHERE a.codigo_empresa = :codigo_empresa
  AND a.data_inicial = :data_inicial
  AND a.data_final = :data_final
  AND a.tipo = :tipo
  AND i.valor > 0
  AND h.efd_gia = 1 AND coalesce(h.dief, 0) = 0
  AND lpad((CASE WHEN h.codigo_subitem = trunc(h.codigo_subitem) AND h.codigo_subitem >= 100
                 THEN h.codigo_subitem ELSE h.codigo_subitem * 100 END)::bigint::text, 5, '0') = :p_codigo_subitem
ORDER BY r.codigo_autorizacao, r.tipo_tabela, r.ie, r.nota_fiscal, r.id_ressarcimento
