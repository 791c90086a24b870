-- Coupon documents of the registration group issued in the period whose series is the note
-- series of no point of sale: the inconsistency report lists their notes.
SELECT DISTINCT n.sequencial_nota_saida AS sequencial_nota_saida
FROM pg_temp.efd_mes n
WHERE n.tipo_documento = 1 AND n.codigo_empresa = ANY(ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))))
  AND n.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
  AND n.registro_efd = 'C400'
  AND n.sequencial_nota_saida IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM torva_fin.pdv pv WHERE trim(pv.serie_nota) = trim(n.serie))
ORDER BY n.sequencial_nota_saida
