-- C130: the service tax and the withholdings (IRRF, social security) of an output, in plain
-- numbers, model 65 left out; the first line only is written. Each parent's id reads its
-- output's taxes through the keys, and the invoice only for an output that has one of those
-- taxes (few have): a second filter by the whole batch would let the plan compare every id with
-- every invoice.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
)
SELECT 'C130' AS reg,
       torva_fis.efd_numero(nf.valor_total) AS vl_serv_nt,
       torva_fis.efd_numero(coalesce(sum(t.base_calculo) FILTER (WHERE t.codigo_tipo_imposto = 11), 0)) AS vl_bc_issqn,
       torva_fis.efd_numero(coalesce(sum(t.imposto_debitado) FILTER (WHERE t.codigo_tipo_imposto = 11), 0)) AS vl_issqn,
       torva_fis.efd_numero(coalesce(sum(t.base_calculo) FILTER (WHERE t.codigo_tipo_imposto = 5), 0)) AS vl_bc_irrf,
       torva_fis.efd_numero(coalesce(sum(t.imposto_debitado) FILTER (WHERE t.codigo_tipo_imposto = 5), 0)) AS vl_irrf,
       torva_fis.efd_numero(coalesce(sum(t.base_calculo) FILTER (WHERE t.codigo_tipo_imposto = 6), 0)) AS vl_bc_prev,
       torva_fis.efd_numero(coalesce(sum(t.imposto_debitado) FILTER (WHERE t.codigo_tipo_imposto = 6), 0)) AS vl_prev,
       d.ordem AS ordem_pai
FROM docs d
JOIN torva_mat.nota_saida ns ON ns.id_nota_fiscal = d.id
JOIN torva_fis.tributacao_saida t ON t.sequencial_nota_saida = ns.sequencial_nota_saida AND t.codigo_tipo_imposto IN (11, 5, 6)
JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal AND nf.tipo_documento = 1
WHERE true /*MODELO65-018(I)*/AND coalesce(trim(nf.modelo), ' ') <> '65'/*MODELO65-018(F)*/
GROUP BY d.ordem, nf.id_nota_fiscal, nf.valor_total
ORDER BY d.ordem
