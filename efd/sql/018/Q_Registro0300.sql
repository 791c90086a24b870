-- 0300: the assets of the registration group in use in the period (written off within it or later:
-- G125 names them) that have a CIAP ledger row in it, and the principal assets they are aggregated
-- to; the account is the acquisition account of the asset's category. IDENT_MERC 2 for an
-- aggregated asset.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
com_ciap AS (
  SELECT b.id_bem
  FROM torva_fis.bem b
  WHERE b.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    /*BAIXA-018(I)*/AND (b.data_baixa IS NULL OR b.data_baixa >= CAST(:data_inicial AS date))/*BAIXA-018(F)*/
    AND EXISTS (SELECT 1 FROM torva_fis.conta_corrente_ciap c
                WHERE c.id_bem = b.id_bem AND c.data_referencia BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))
),
bens AS (
  SELECT id_bem FROM com_ciap
  UNION
  SELECT a.id_bem FROM torva_fis.bem_agregado a WHERE a.id_agregado IN (SELECT id_bem FROM com_ciap)
)
SELECT '0300' AS reg,
       left(b.codigo_bem, 15) AS cod_ind_bem,
       CASE WHEN p.codigo_bem IS NOT NULL THEN '2' ELSE '1' END AS ident_merc,
       left(torva_fis.efd_nome(b.descricao), 60) AS descr_item,
       left(p.codigo_bem, 15) AS cod_prnc,
       cc.classificacao AS cod_cta,
       '48' AS nr_parc,
       b.id_bem
FROM bens x
JOIN torva_fis.bem b ON b.id_bem = x.id_bem
LEFT JOIN LATERAL (SELECT pb.codigo_bem FROM torva_fis.bem_agregado a JOIN torva_fis.bem pb ON pb.id_bem = a.id_bem
                   WHERE a.id_agregado = b.id_bem ORDER BY pb.codigo_bem COLLATE "C" LIMIT 1) p ON true
LEFT JOIN torva_fis.categoria ca ON ca.id_categoria = b.id_categoria
LEFT JOIN torva_fis.conta_contabil cc ON cc.codigo_conta_contabil = ca.codigo_conta_aquisicao
ORDER BY left(b.codigo_bem, 15) COLLATE "C", b.id_bem
