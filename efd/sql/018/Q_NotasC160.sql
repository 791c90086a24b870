-- The outputs of models 01 and 04 that C100 writes (the registration group's, by issue date,
-- voided and denied ones left out; 016 keeps them): the documents whose carrier C160 names.
-- Only the month's output lines of register C100 are read, each document once; C160 has no
-- input, so the inputs C100 writes are not asked for.
SELECT DISTINCT n.id_nota_fiscal AS id_nota_c160
FROM pg_temp.efd_mes n
WHERE n.tipo_documento = 1
  AND n.codigo_empresa = ANY(ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))))
  AND n.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
  AND n.registro_efd = 'C100'
  /*SITUACOES-017(I)*/ AND n.cod_sit NOT IN ('04', '05') /*SITUACOES-017(F)*/
  AND trim(n.modelo) IN ('01', '04')
ORDER BY 1
