-- C120: the import declarations of an input's import items with PIS or COFINS (a category of
-- imports), one line per declaration.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
)
SELECT 'C120' AS reg,
       coalesce(it.tipo_di, 0) AS cod_doc_imp,
       it.numero_di AS num_doc_imp,
       torva_fis.efd_valor(coalesce(sum(it.valor_pis), 0)) AS pis_imp,
       torva_fis.efd_valor(coalesce(sum(it.valor_cofins), 0)) AS cofins_imp,
       CAST(sum(CASE WHEN it.numero_acdraw ~ '^[0-9]+$' THEN CAST(it.numero_acdraw AS numeric) END) AS text) AS num_acdraw,
       d.ordem AS ordem_pai
FROM docs d
JOIN torva_nfe.item_nota it ON it.id_nota_fiscal = d.id
JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = it.id_nota_fiscal AND nf.tipo_documento = 0
LEFT JOIN torva_mat.nota_entrada ne ON ne.id_nota_fiscal = nf.id_nota_fiscal
JOIN torva_mat.categoria_nota_entrada cat ON cat.sequencial_categoria_entrada = coalesce(ne.sequencial_categoria_entrada, nf.categoria)
WHERE it.id_nota_fiscal = ANY(CAST(:id_nota_fiscal AS bigint[])) AND cat.importacao = 1
  AND coalesce(it.valor_pis, 0) + coalesce(it.valor_cofins, 0) > 0
GROUP BY d.ordem, coalesce(it.tipo_di, 0), it.numero_di
ORDER BY d.ordem, coalesce(it.tipo_di, 0), it.numero_di
