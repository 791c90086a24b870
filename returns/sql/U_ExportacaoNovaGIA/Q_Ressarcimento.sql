-- CR 25 to CR 28: the reimbursement rows of one assessment item.
SELECT r.id_ressarcimento, r.tipo_tabela, btrim(coalesce(r.ie, '')) AS ie, btrim(coalesce(r.nota_fiscal, '')) AS nota_fiscal,
       coalesce(r.codigo_autorizacao, '') AS codigo_autorizacao, r.valor
FROM torva_fis.ressarcimento r
WHERE r.id_apuracao_icms_item = :id_apuracao_icms_item
ORDER BY r.tipo_tabela, r.ie, r.nota_fiscal, r.codigo_autorizacao, r.id_ressarcimento
