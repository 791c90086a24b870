-- 0500: the acquisition accounts of the categories of the group's assets with a CIAP ledger row
-- in the period. DT_ALT is the account's creation date, else the period end (009: empty); the name without
-- accents, its blanks collapsed.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g)
SELECT '0500' AS reg,
       torva_fis.efd_data(/*DT-ALT-018(I)*/coalesce(cc.data_criacao, CAST(:data_final AS date))/*DT-ALT-018(F)*//*DT-ALT-009(R) cc.data_criacao DT-ALT-009(R)*/) AS dt_alt,
       cc.grupo_contas AS cod_nat_cc,
       CASE WHEN cc.possui_filhos = 0 THEN 'A' ELSE 'S' END AS ind_cta,
       cc.nivel::text AS nivel,
       cc.classificacao AS cod_cta,
       left(torva_fis.efd_nome(torva.tira_acento(cc.descricao)), 60) AS nome_cta
FROM torva_fis.conta_contabil cc
WHERE cc.codigo_conta_contabil IN (
  SELECT ca.codigo_conta_aquisicao
  FROM torva_fis.bem b
  JOIN torva_fis.categoria ca ON ca.id_categoria = b.id_categoria
  WHERE b.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND EXISTS (SELECT 1 FROM torva_fis.conta_corrente_ciap c
                WHERE c.id_bem = b.id_bem AND c.data_referencia BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)))
ORDER BY cc.classificacao COLLATE "C", cc.codigo_conta_contabil
