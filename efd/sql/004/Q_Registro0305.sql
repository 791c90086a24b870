-- 0305: the cost centre, function and useful life (in months) of each 0300 asset.
WITH pai AS (SELECT p.id_bem, p.ordem FROM unnest(CAST(:id_bem AS bigint[])) WITH ORDINALITY AS p(id_bem, ordem))
SELECT '0305' AS reg, b.codigo_objeto_custo::text AS cod_ccus, left(b.observacao_local, 255) AS func,
       (b.vida_util * 12)::text AS vida_util, p.ordem AS ordem_pai
FROM pai p
JOIN torva_fis.bem b ON b.id_bem = p.id_bem
JOIN torva_fis.categoria c ON c.id_categoria = b.id_categoria
ORDER BY p.ordem
