-- C420: a reduction's partial totalisers, by totaliser code. 006 numbers a taxed totaliser by the
-- count of the reduction's totalisers of its code.
SELECT 'C420' AS reg,
       substr(t.codigo_totalizador, 1, 7) AS cod_tot_par,
       torva_fis.efd_valor(coalesce(sum(i.valor_acumulado), 0)) AS vlr_acum_tot,
       CASE WHEN coalesce(t.possui_carga_tributaria, 0) <> 0 THEN /*NUMERO-018(I)*/substr(t.codigo_totalizador, 2, 1)/*NUMERO-018(F)*/
                 /*NUMERO-006(R) CAST(count(*) OVER (PARTITION BY p.ordem, t.codigo_totalizador) AS text) NUMERO-006(R)*/ ELSE ' ' END AS nr_tot,
       CASE WHEN coalesce(t.possui_carga_tributaria, 0) <> 0 THEN /*NUMERO-018(I)*/substr(t.codigo_totalizador, 2, 1)/*NUMERO-018(F)*/
                 /*NUMERO-006(R) CAST(count(*) OVER (PARTITION BY p.ordem, t.codigo_totalizador) AS text) NUMERO-006(R)*/ || ' - ' || t.descricao
            ELSE ' ' END AS descr_nr_tot,
       p.ordem AS ordem_pai
FROM unnest(CAST(:id_reducao_z AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN torva_fis.reducao_z_item i ON i.id_reducao_z = p.id
JOIN torva_fis.tipo_totalizador_ecf t ON t.id_tipo_totalizador_ecf = i.id_tipo_totalizador_ecf
WHERE i.id_reducao_z = ANY(CAST(:id_reducao_z AS bigint[]))
GROUP BY p.ordem, t.id_tipo_totalizador_ecf, t.codigo_totalizador, t.possui_carga_tributaria, t.descricao
ORDER BY p.ordem, t.codigo_totalizador, t.id_tipo_totalizador_ecf
