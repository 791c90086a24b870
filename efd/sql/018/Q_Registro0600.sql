-- 0600: the active cost centres of the 0300 assets whose category has an acquisition account.
-- DT_ALT is the creation date, else the period end.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
com_ciap AS (
  SELECT b.id_bem
  FROM torva_fis.bem b
  WHERE b.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND (b.data_baixa IS NULL OR b.data_baixa >= CAST(:data_inicial AS date))
    AND EXISTS (SELECT 1 FROM torva_fis.conta_corrente_ciap c
                WHERE c.id_bem = b.id_bem AND c.data_referencia BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))
),
bens AS (
  SELECT id_bem FROM com_ciap
  UNION
  SELECT a.id_bem FROM torva_fis.bem_agregado a WHERE a.id_agregado IN (SELECT id_bem FROM com_ciap)
)
SELECT '0600' AS reg,
       torva_fis.efd_data(coalesce(o.data_criacao::date, CAST(:data_final AS date))) AS dt_alt,
       left(o.codigo_objeto_custo::text, 60) AS cod_ccus,
       left(torva_fis.efd_nome(o.descricao), 60) AS ccus
FROM torva_ger.objeto_custo o
WHERE o.ativo = 1
  AND o.codigo_objeto_custo IN (
    SELECT b.codigo_objeto_custo
    FROM bens x
    JOIN torva_fis.bem b ON b.id_bem = x.id_bem
    JOIN torva_fis.categoria ca ON ca.id_categoria = b.id_categoria AND ca.codigo_conta_aquisicao IS NOT NULL)
ORDER BY o.codigo_objeto_custo
