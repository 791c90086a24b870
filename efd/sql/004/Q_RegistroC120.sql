-- C120: the import documents of an entry note of an import category writing C120: its items
-- with PIS or COFINS, by drawback act and import document, their amounts summed as numbers.
-- 002 writes one line per note from the note itself.
-- The parent's note and its items are read from the run's month (pg_temp.efd_notas_mes,
-- pg_temp.efd_itens_mes).
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
)
/*ITENS-004(I)*/
SELECT 'C120' AS reg, i.tipo_di AS cod_doc_imp, i.numero_di AS num_doc_imp,
       torva_fis.efd_numero(sum(trunc(coalesce(i.valor_pis, 0), 2))) AS pis_imp,
       torva_fis.efd_numero(sum(trunc(coalesce(i.valor_cofins, 0), 2))) AS cofins_imp,
       i.numero_acdraw AS num_acdraw, d.ordem AS ordem_pai
FROM docs d
JOIN pg_temp.efd_notas_mes nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 0
JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
JOIN pg_temp.efd_itens_mes i ON i.id_nota_fiscal = nf.id_nota_fiscal
WHERE ca.efd_registroc120 = 1 AND ca.importacao = 1 AND (i.valor_pis > 0 OR i.valor_cofins > 0)
GROUP BY d.ordem, i.numero_acdraw, i.tipo_di, i.numero_di
ORDER BY d.ordem, i.numero_acdraw, i.tipo_di, i.numero_di
/*ITENS-004(F)*/
/*NOTA-002(R)
SELECT 'C120' AS reg, '1' AS cod_doc_imp, CAST(nf.numero_documento AS text) AS num_doc_imp,
       torva_fis.efd_valor(nf.valor_pis) AS pis_imp, torva_fis.efd_valor(nf.valor_cofins) AS cofins_imp,
       d.ordem AS ordem_pai
FROM docs d
JOIN pg_temp.efd_notas_mes nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 0
JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
WHERE ca.efd_registroc120 = 1 AND ca.livro_fiscal = 1 AND (nf.valor_pis > 0 OR nf.valor_cofins > 0)
ORDER BY d.ordem
NOTA-002(R)*/
