-- 0305: the use of each 0300 asset: its cost centre, its function ('.' when it has none; 009: empty) and
-- its useful life in months.
SELECT '0305' AS reg,
       b.codigo_objeto_custo::text AS cod_ccus,
       coalesce(left(nullif(trim(b.observacao_local), ''), 255), /*FUNC-018(I)*/'.'/*FUNC-018(F)*//*FUNC-009(R) ' ' FUNC-009(R)*/) AS func,
       (b.vida_util * 12)::text AS vida_util,
       p.ordem AS ordem_pai
FROM unnest(CAST(:id_bem AS bigint[])) WITH ORDINALITY AS p(id_bem, ordem)
JOIN torva_fis.bem b ON b.id_bem = p.id_bem
ORDER BY p.ordem
