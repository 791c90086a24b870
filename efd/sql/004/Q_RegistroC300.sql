-- C300: the consumer invoices (model 02) of the listed companies issued in the period, not
-- cancelled, of a category writing C300 in the book with an item of a consumer sale (CFOP 5,
-- a positive total), summed by series and day. The series, the day and the number range bind
-- the children.
WITH lista AS (
  SELECT ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))) AS empresas
)
SELECT 'C300' AS reg, '02' AS cod_mod, nf.serie AS ser, NULL AS sub, min(nf.numero_documento)::text AS num_doc_ini,
       max(nf.numero_documento)::text AS num_doc_fin, torva_fis.efd_data(nf.data_emissao) AS dt_doc,
       torva_fis.efd_valor(sum(nf.valor_total)) AS vl_doc, torva_fis.efd_valor(sum(coalesce(nf.valor_pis, 0))) AS vl_pis,
       torva_fis.efd_valor(sum(coalesce(nf.valor_cofins, 0))) AS vl_cofins, NULL AS cod_cta,
       nf.serie AS serie, nf.data_emissao AS data_emissao, min(nf.numero_documento) AS doc_inicial,
       max(nf.numero_documento) AS doc_final
FROM lista l
JOIN torva_nfe.nota_fiscal nf ON nf.codigo_empresa = ANY(l.empresas) AND nf.tipo_documento = 1
JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
WHERE nf.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
  AND coalesce(nf.situacao, ' ') <> 'C' AND ca.efd_registroc300 = 1 AND ca.livro_fiscal = 1
  AND EXISTS (SELECT 1 FROM torva_nfe.item_nota i
              WHERE i.id_nota_fiscal = nf.id_nota_fiscal AND torva_fis.efd_cfop(i.cfop) LIKE '5%' AND i.total_item > 0)
GROUP BY nf.serie, nf.data_emissao
ORDER BY nf.data_emissao, nf.serie
