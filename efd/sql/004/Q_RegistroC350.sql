-- C350: the consumer invoices one by one: the listed companies' exits issued in the period, not
-- cancelled, of a category writing C350 in the book with an item of a consumer sale.
WITH lista AS (
  SELECT ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))) AS empresas
)
SELECT 'C350' AS reg, substr(nf.serie, 1, 3) AS ser, NULL AS sub_ser, nf.numero_documento::text AS num_doc,
       torva_fis.efd_data(nf.data_emissao) AS dt_doc, translate(nf.cnpj_cpf_dest, '.-/', '') AS cnpj_cpf,
       torva_fis.efd_valor(nf.valor_total) AS vl_merc, torva_fis.efd_valor(nf.valor_total) AS vl_doc,
       torva_fis.efd_valor(nf.valor_desconto) AS vl_desc, torva_fis.efd_valor(coalesce(nf.valor_pis, 0)) AS vl_pis,
       torva_fis.efd_valor(coalesce(nf.valor_cofins, 0)) AS vl_cofins, NULL AS cod_cta, nf.id_nota_fiscal AS id_nota_fiscal
FROM lista l
JOIN torva_nfe.nota_fiscal nf ON nf.codigo_empresa = ANY(l.empresas) AND nf.tipo_documento = 1
JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
WHERE nf.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
  AND coalesce(nf.situacao, ' ') <> 'C' AND ca.efd_registroc350 = 1 AND ca.livro_fiscal = 1
  AND EXISTS (SELECT 1 FROM torva_nfe.item_nota i
              WHERE i.id_nota_fiscal = nf.id_nota_fiscal AND torva_fis.efd_cfop(i.cfop) LIKE '5%' AND i.total_item > 0)
ORDER BY nf.id_nota_fiscal
