-- 0300: the listed companies' assets with a CIAP ledger row in the period, their category's
-- acquisition account; id_bem (not written) binds 0305.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g)
SELECT '0300' AS reg, left(b.codigo_bem, 15) AS cod_ind_bem,
       CASE WHEN EXISTS (SELECT 1 FROM torva_fis.bem_agregado ag WHERE ag.id_agregado = b.id_bem) THEN '2' ELSE '1' END AS ident_merc,
       left(b.descricao, 60) AS descr_item,
       (SELECT left(bp.codigo_bem, 15) FROM torva_fis.bem_agregado ag JOIN torva_fis.bem bp ON bp.id_bem = ag.id_bem
        WHERE ag.id_agregado = b.id_bem ORDER BY bp.id_bem LIMIT 1) AS cod_prnc,
       cc.classificacao AS cod_cta,
       '48' AS nr_parc,
       b.id_bem
FROM torva_fis.bem b
JOIN torva_fis.categoria c ON c.id_categoria = b.id_categoria
LEFT JOIN torva_fis.conta_contabil cc ON cc.codigo_conta_contabil = c.codigo_conta_aquisicao
WHERE b.codigo_empresa IN (SELECT codigo_empresa FROM lista)
  AND EXISTS (SELECT 1 FROM torva_fis.conta_corrente_ciap r
              WHERE r.id_bem = b.id_bem AND r.data_referencia BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))
ORDER BY left(b.codigo_bem, 15) COLLATE "C", b.id_bem
