-- C460: the documents of a reduction (exits of a category writing C400 in the book, of its
-- printer's series and day), whatever their situation; a cancelled one keeps its number only
-- and has no items.
WITH pais AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_reducao_z AS bigint[])) WITH ORDINALITY AS p(id, ordem)
), documentos AS (
  SELECT p.ordem, nf.*, trim(mo.codigo) AS modelo_categoria,
         torva_fis.efd_situacao_nota(nf.situacao, nf.emitente, nf.finalidade_emissao) AS sit_efd
  FROM pais p
  JOIN torva_fis.reducao_z z ON z.id_reducao_z = p.id
  JOIN torva_fin.pdv pv ON pv.sequencial_pdv = z.sequencial_pdv
  JOIN torva_mat.nota_saida ns ON ns.serie = pv.serie_nota AND ns.data_emissao = z.data
  JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal AND nf.tipo_documento = 1
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  LEFT JOIN torva_fis.modelo_documento_efd mo ON mo.id_modelo_documento_efd = ca.id_modelo_documento_efd
  WHERE ca.efd_registroc400 = 1 AND ca.livro_fiscal = 1
)
SELECT 'C460' AS reg, d.modelo_categoria AS cod_mod, d.sit_efd AS cod_sit, substr(d.numero_documento::text, 1, 6) AS num_doc,
       CASE WHEN d.sit_efd <> '02' THEN torva_fis.efd_data(d.data_emissao) END AS dt_doc,
       CASE WHEN d.sit_efd <> '02' THEN torva_fis.efd_valor(d.valor_total) END AS vl_doc,
       CASE WHEN d.sit_efd <> '02' THEN torva_fis.efd_valor(coalesce(d.valor_pis, 0)) END AS vl_pis,
       CASE WHEN d.sit_efd <> '02' THEN torva_fis.efd_valor(coalesce(d.valor_cofins, 0)) END AS vl_cofins,
       NULL AS cpf_cnpj, NULL AS nom_adq,
       CASE WHEN d.sit_efd NOT IN ('02', '03', '04', '05') THEN d.id_nota_fiscal END AS id_nota_filhos, d.ordem AS ordem_pai
FROM documentos d
ORDER BY d.ordem, d.numero_documento, d.id_nota_fiscal
