-- Parents: the value goes unformatted (the writer's decimal comma); the id binds the children.
SELECT 'T100' AS reg, d.numero, d.nome, d.valor, torva_fis.efd_data(d.data) AS data, d.id
FROM teste_efd.documento d
WHERE d.data BETWEEN :data_inicial AND :data_final
ORDER BY d.numero, d.id
