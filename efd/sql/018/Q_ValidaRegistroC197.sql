-- Input items with a rate differential of a company that writes its C197 lines, with a book
-- observation, for which neither the item nor the input category holds an adjustment code (015:
-- the category holds none, whatever the item's): the inconsistency report lists their documents.
-- One row per item and observation.
SELECT n.sequencial_nota_entrada AS sequencial_nota_entrada
FROM pg_temp.efd_mes n
JOIN torva_fis.empresa e ON e.codigo_empresa = n.codigo_empresa
JOIN torva_fis.observacao_livro o ON o.id_nota_fiscal = n.id_nota_fiscal AND o.descricao IS NOT NULL
LEFT JOIN torva_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = n.categoria
WHERE n.tipo_documento = 0 AND n.codigo_empresa = ANY(ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))))
  AND n.data_saida_entrada BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
  AND n.registro_efd = 'C100'
  AND n.cod_sit NOT IN ('02', '03', '04', '05')
  AND n.diferencial_aliquota_icms > 0
  AND e.gerar_registro_c197 = 1
  /*CODIGO-NOTA-016(I)*/ AND nullif(trim(n.cod_ajuste_difal), '') IS NULL /*CODIGO-NOTA-016(F)*/
  AND nullif(trim(c.codigo_ajuste_dif_aliquota), '') IS NULL
  AND n.sequencial_nota_entrada IS NOT NULL
ORDER BY n.sequencial_nota_entrada, o.id_observacao_livro
