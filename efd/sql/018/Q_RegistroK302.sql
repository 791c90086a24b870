-- K302: per K300 day, the materials returned that day from joint processing by third parties.
WITH pais AS (SELECT * FROM unnest(CAST(:data_encerramento AS date[])) WITH ORDINALITY AS x(dia, ordem))
SELECT 'K302' AS reg, substr(it.cod_item, 1, 60) AS cod_item, torva_fis.efd_quantidade(r.qtde, 3) AS qtd,
       x.ordem AS ordem_pai, r.codigo_material, it.tipo_material, r.codigo_unidade_medida
FROM pais x
CROSS JOIN LATERAL torva_fis.efd_retorno_beneficiamento(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), x.dia, true, NULL) r
CROSS JOIN LATERAL torva_fis.efd_item_k(r.codigo_material) it
ORDER BY x.ordem, it.cod_item COLLATE "C"
