-- E220: every adjustment item of the ICMS-ST assessment, by historic code. 008 builds the code
-- from the ST assessment's state and the historic code's type and reversal (none for others).
SELECT 'E220' AS reg,
       /*CODIGO-018(I)*/i.codigo_ajuste/*CODIGO-018(F)*/
       /*CODIGO-008(R) trim(uf.uf
            || CASE WHEN h.tipo = 'D' AND h.estorno = 0 THEN '109999' WHEN h.tipo = 'C' AND h.estorno = 1 THEN '119999'
                    WHEN h.tipo = 'C' AND h.estorno = 0 THEN '129999' WHEN h.tipo = 'D' AND h.estorno = 1 THEN '139999'
                    WHEN h.tipo = 'E' AND h.estorno = 0 THEN '149999' END) CODIGO-008(R)*/ AS cod_aj_apur,
       trim(h.descricao) AS descr_compl_aj,
       i.valor AS vl_aj_apur,
       p.ordem AS ordem_pai
FROM unnest(CAST(:id_apuracao_icms_st AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN torva_fis.apuracao_icms_st_item i ON i.id_apuracao_icms_st = p.id
LEFT JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
/*UF-ST-018(I)*/LEFT JOIN torva_fis.apuracao_icms_st uf ON uf.id_apuracao_icms_st = p.id/*UF-ST-018(F)*/
/*UF-ST-007(R) LEFT JOIN torva_fis.empresa uf ON uf.codigo_empresa = CAST(::codigo_empresa AS integer) UF-ST-007(R)*/
ORDER BY p.ordem, i.id_historico_icms, i.id_apuracao_icms_st_item
