-- C400: the fiscal printers with a reduction Z of a listed company in the period whose series
-- has exits of a category writing C400 in the book.
WITH lista AS (
  SELECT ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))) AS empresas
), com_reducao AS MATERIALIZED (
  -- The printers with a reduction in the period first (a few, found by the index): only theirs
  -- have their series looked for among the exits, each stopping at its first exit.
  SELECT pv.*
  FROM torva_fin.pdv pv
  CROSS JOIN lista l
  WHERE EXISTS (SELECT 1 FROM torva_fis.reducao_z z
                WHERE z.sequencial_pdv = pv.sequencial_pdv AND z.codigo_empresa = ANY(l.empresas)
                  AND z.data BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))
)
SELECT 'C400' AS reg, coalesce(trim(mo.codigo), '2D') AS cod_mod, substr(pv.modelo, 1, 20) AS ecf_mod,
       substr(pv.numero_serie, 1, 20) AS ecf_fab, substr(pv.codigo_pdv::text, 1, 3) AS ecf_cx, pv.sequencial_pdv AS sequencial_pdv
FROM com_reducao pv
LEFT JOIN torva_fis.modelo_documento_efd mo ON mo.id_modelo_documento_efd = pv.id_modelo_documento_efd
CROSS JOIN LATERAL (SELECT 1 FROM torva_mat.nota_saida ns
                    JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal AND nf.tipo_documento = 1
                    JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
                    WHERE ns.serie = pv.serie_nota AND ca.efd_registroc400 = 1 AND ca.livro_fiscal = 1
                    LIMIT 1) serie
ORDER BY pv.sequencial_pdv
