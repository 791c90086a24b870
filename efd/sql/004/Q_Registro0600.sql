-- 0600: the active cost centres of the 0300 assets whose category has a depreciation-debit account.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g)
SELECT '0600' AS reg, torva_fis.efd_data(coalesce(CAST(o.data_criacao AS date), CAST(:data_final AS date))) AS dt_alt,
       left(o.codigo_objeto_custo::text, 60) AS cod_ccus, left(o.descricao, 60) AS ccus
FROM torva_ger.objeto_custo o
WHERE o.ativo = 1
  AND o.codigo_objeto_custo IN (
    SELECT b.codigo_objeto_custo
    FROM torva_fis.bem b
    JOIN torva_fis.categoria c ON c.id_categoria = b.id_categoria
    JOIN torva_fis.conta_contabil cc ON cc.codigo_conta_contabil = c.conta_debito_depreciacao
    WHERE b.codigo_empresa IN (SELECT codigo_empresa FROM lista)
      AND EXISTS (SELECT 1 FROM torva_fis.conta_corrente_ciap r
                  WHERE r.id_bem = b.id_bem AND r.data_referencia BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)))
ORDER BY o.codigo_objeto_custo
