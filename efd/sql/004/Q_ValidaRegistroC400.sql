-- ECF exits of the listed companies issued in the period whose series is the note series of no
-- fiscal printer: the inconsistency report lists them (key 12).
SELECT DISTINCT ns.sequencial_nota_saida, NULL::varchar AS serie_nota
FROM torva_mat.nota_saida ns
JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
WHERE ns.codigo_empresa = ANY(ARRAY(SELECT g FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g))
  AND ns.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
  AND ca.efd_registroc400 = 1 AND ca.livro_fiscal = 1
  AND NOT EXISTS (SELECT 1 FROM torva_fin.pdv pv WHERE pv.serie_nota = ns.serie)
ORDER BY ns.sequencial_nota_saida
