-- Parents as the test layout's, with the id of those that have an observation (T120) alone.
SELECT 'T100' AS reg, d.numero, d.nome, d.valor, torva_fis.efd_data(d.data) AS data, d.id,
       CASE WHEN EXISTS (SELECT 1 FROM teste_efd.observacao o WHERE o.documento_id = d.id) THEN d.id END AS id_observado
FROM teste_efd.documento d
WHERE d.data BETWEEN :data_inicial AND :data_final
ORDER BY d.numero, d.id
