-- 0220: under each 0200 line (its item code in the batch's order), the conversion factors of its
-- material: a product sold, or a material of the inventory bought, in a unit other than the
-- material's, under a category switched for 0220. The sales are those whose items a register of
-- the file names (as 0190 lists their units): consumer invoices of the profile's group, invoices
-- with C170 and the fiscal printers' documents in profile A.
WITH itens AS (SELECT i.cod_item, i.ordem
               FROM unnest(CAST(:cod_item AS varchar[])) WITH ORDINALITY AS i(cod_item, ordem)),
lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
perfil AS (
  SELECT /*PERFIL-004(I)*/ coalesce((SELECT nullif(trim(e.perfil_efd), '') FROM torva_fis.empresa e
                                     WHERE e.codigo_empresa = CAST(:codigo_empresa AS integer)), 'B') /*PERFIL-004(F)*/
         /*PERFIL-002(R) 'B' PERFIL-002(R)*/ AS ind_perfil
),
conversoes AS (
  SELECT DISTINCT 'P' || p.codigo_produto AS cod_item, cv.unidade_medida_conversao, cv.fator_conversao
  FROM torva_nfe.nota_fiscal nf
  JOIN torva_nfe.item_nota it ON it.id_nota_fiscal = nf.id_nota_fiscal
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  JOIN torva_ven.produto p ON p.codigo_produto = it.codigo_produto
  JOIN torva_mat.material m ON m.codigo_material = p.codigo_material
  JOIN torva_mat.conversao_unidade cv ON cv.codigo_material = m.codigo_material
  LEFT JOIN torva_fis.modelo_documento_efd md ON md.id_modelo_documento_efd = ca.id_modelo_documento_efd
  CROSS JOIN perfil pf
  WHERE nf.tipo_documento = 1
    AND nf.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    AND nf.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND ca.efd_registro0220 = 1
    AND ((to_char(trunc(it.cfop), 'FM0000') LIKE '5%' AND it.total_item > 0
          AND ((pf.ind_perfil <> 'A' AND ca.efd_registroc300 = 1 AND ca.efd_registroc321 = 1)
               OR (pf.ind_perfil = 'A' AND ca.efd_registroc350 = 1 AND ca.efd_registroc370 = 1)))
         OR (ca.efd_registroc100 = 1 AND ca.efd_registroc170 = 1
             AND (trim(md.codigo) IN ('01', '1B', '04') OR nf.emitente = 1))
         OR (ca.efd_registroc400 = 1 AND it.total_item > 0 AND pf.ind_perfil = 'A'))
    AND cv.unidade_medida_conversao <> m.codigo_unidade_medida AND it.unidade_medida <> m.codigo_unidade_medida
    AND 'P' || p.codigo_produto IN (SELECT cod_item FROM itens)
  UNION ALL
  SELECT DISTINCT 'M' || m.codigo_material::text, cv.unidade_medida_conversao, cv.fator_conversao
  FROM torva_nfe.nota_fiscal nf
  JOIN torva_nfe.item_nota it ON it.id_nota_fiscal = nf.id_nota_fiscal
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  JOIN torva_mat.material m ON m.codigo_material = it.codigo_material
  JOIN torva_mat.conversao_unidade cv ON cv.codigo_material = m.codigo_material
  WHERE nf.tipo_documento = 0
    AND nf.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    AND torva_fis.efd_data_lancamento(nf.data_saida_entrada, nf.data_emissao, CAST(:cod_ver AS text))
        BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND (nf.data_saida_entrada BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date) OR nf.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))  -- the booking date is one of the two: through their indexes
    AND ca.efd_registro0220 = 1
    AND cv.unidade_medida_conversao <> m.codigo_unidade_medida AND it.unidade_medida <> m.codigo_unidade_medida
    AND 'M' || m.codigo_material::text IN (SELECT c.caracter FROM torva.clausula_in c WHERE c.chave = 10)
    AND cv.unidade_medida_conversao IN (SELECT c.caracter FROM torva.clausula_in c WHERE c.chave = 11)
)
SELECT '0220' AS reg, trim(c.unidade_medida_conversao) AS unid_conv,
       replace(to_char(round(c.fator_conversao, 6), 'FM9999999999999990.000000'), '.', ',') AS fat_conv,
       i.ordem AS ordem_pai
FROM itens i
JOIN conversoes c ON c.cod_item = i.cod_item
ORDER BY i.ordem, c.unidade_medida_conversao
