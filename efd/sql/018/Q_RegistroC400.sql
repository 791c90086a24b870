-- C400: the fiscal printers of the registration group with coupons in the period: by a reduction
-- Z on a day of a coupon of the printer's note series (a note without point of sale), or by
-- coupons whose note names the point of sale. 006 takes every note of the printer's series on a
-- day of its reductions, whatever point of sale the note names.
WITH cupons AS (
  SELECT n.data_emissao, n.serie, ns.sequencial_pdv
  FROM pg_temp.efd_mes n
  LEFT JOIN torva_mat.nota_saida ns ON ns.sequencial_nota_saida = n.sequencial_nota_saida
  WHERE n.tipo_documento = 1 AND n.codigo_empresa = ANY(ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))))
    AND n.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND n.registro_efd = 'C400'
), pontos AS (
  SELECT pv.sequencial_pdv
  FROM torva_fin.pdv pv
  WHERE EXISTS (SELECT 1 FROM torva_fis.reducao_z r JOIN cupons c ON c.data_emissao = r.data
                WHERE r.sequencial_pdv = pv.sequencial_pdv
                  AND r.codigo_empresa = ANY(ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))))
                  AND r.data BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
                  AND /*PDV-018(I)*/c.sequencial_pdv IS NULL AND /*PDV-018(F)*/trim(c.serie) = trim(pv.serie_nota))
     /*PDV-018(I)*/OR EXISTS (SELECT 1 FROM cupons c WHERE c.sequencial_pdv = pv.sequencial_pdv)/*PDV-018(F)*/
)
SELECT 'C400' AS reg,
       coalesce(trim(mo.codigo), '2D') AS cod_mod,
       substr(pv.modelo, 1, 20) AS ecf_mod,
       substr(pv.numero_serie, 1, /*FABRICACAO-018(I)*/21/*FABRICACAO-018(F)*//*FABRICACAO-006(R) 20 FABRICACAO-006(R)*/) AS ecf_fab,
       substr(pv.codigo_pdv::text, 1, 3) AS ecf_cx,
       pv.sequencial_pdv AS sequencial_pdv
FROM pontos p
JOIN torva_fin.pdv pv ON pv.sequencial_pdv = p.sequencial_pdv
LEFT JOIN torva_fis.modelo_documento_efd mo ON mo.id_modelo_documento_efd = pv.id_modelo_documento_efd
ORDER BY pv.sequencial_pdv
