-- C310: the cancelled consumer invoices of a C300 line's series and day whose number lies in its
-- range, of a category writing C310 in the book.
WITH pais AS (
  SELECT p.*
  FROM unnest(CAST(:serie AS text[]), CAST(:data_emissao AS date[]), CAST(:doc_inicial AS bigint[]), CAST(:doc_final AS bigint[]))
       WITH ORDINALITY AS p(serie, data_emissao, doc_inicial, doc_final, ordem)
), lista AS (
  SELECT ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))) AS empresas
)
SELECT 'C310' AS reg, nf.numero_documento::text AS num_doc_canc, p.ordem AS ordem_pai
FROM pais p
CROSS JOIN lista l
JOIN torva_nfe.nota_fiscal nf ON nf.codigo_empresa = ANY(l.empresas) AND nf.tipo_documento = 1
  AND nf.data_emissao = p.data_emissao AND nf.serie = p.serie AND nf.numero_documento BETWEEN p.doc_inicial AND p.doc_final
JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
WHERE nf.situacao = 'C' AND ca.efd_registroc310 = 1 AND ca.livro_fiscal = 1
ORDER BY p.ordem, nf.numero_documento
