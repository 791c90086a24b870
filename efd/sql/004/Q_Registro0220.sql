-- 0220: under each 0200 line (its item code and inventory unit in the batch's order), the factor
-- of every other unit in which a register of the file names the item: the items of the invoices
-- with C170 on either side (none in profile C), and the consumer invoices of the profile's group
-- and the fiscal printers' documents of profile A, of a category switched for 0220. The factor
-- turns that unit into the inventory unit by the material's conversions (the material's own unit
-- counts 1): a unit the material cannot convert has no line. Item codes as 0200 writes them (004:
-- by the material's type; 003 and 002: 'P' and 'M').
WITH itens AS (SELECT i.cod_item, i.unid_inv, i.ordem
               FROM unnest(CAST(:cod_item AS varchar[]), CAST(:unid_inv AS varchar[])) WITH ORDINALITY AS i(cod_item, unid_inv, ordem)),
lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
perfil AS (
  SELECT /*PERFIL-004(I)*/ coalesce((SELECT nullif(trim(e.perfil_efd), '') FROM torva_fis.empresa e
                                     WHERE e.codigo_empresa = CAST(:codigo_empresa AS integer)), 'B') /*PERFIL-004(F)*/
         /*PERFIL-002(R) 'B' PERFIL-002(R)*/ AS ind_perfil
),
usadas AS (
  SELECT DISTINCT
         /*CODIGO-004(I)*/
         torva_fis.efd_item_saida(CASE WHEN ca.efd_registroc100 = 1 AND ca.efd_registroc170 = 1 THEN 'B' ELSE 'A' END,
                                  coalesce(mp.tipo_material, mi.tipo_material), it.codigo_produto,
                                  coalesce(mp.codigo_material, mi.codigo_material), p.codigo_produto, it.id_item_nota)
         /*CODIGO-004(F)*/
         /*CODIGO-003(R) torva_fis.efd_item_p(p.codigo_produto, it.codigo_produto, it.id_item_nota) CODIGO-003(R)*/ AS cod_item,
         coalesce(mp.codigo_material, mi.codigo_material) AS codigo_material, trim(it.unidade_medida) AS unid
  FROM pg_temp.efd_notas_mes nf
  JOIN pg_temp.efd_itens_mes it ON it.id_nota_fiscal = nf.id_nota_fiscal
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  LEFT JOIN torva_ven.produto p ON p.codigo_produto = it.codigo_produto
  LEFT JOIN torva_mat.material mp ON mp.codigo_material = p.codigo_material
  LEFT JOIN torva_mat.material mi ON mi.codigo_material = it.codigo_material
  LEFT JOIN torva_fis.modelo_documento_efd md ON md.id_modelo_documento_efd = ca.id_modelo_documento_efd
  CROSS JOIN perfil pf
  WHERE nf.tipo_documento = 1
    AND nf.efd_emitida
    AND ca.efd_registro0220 = 1 AND ca.livro_fiscal = 1
    -- What the notes alone tell of the conditions below, so that only the notes that can pass have
    -- their items read.
    AND ((ca.efd_registroc300 = 1 AND ca.efd_registroc321 = 1) OR (ca.efd_registroc350 = 1 AND ca.efd_registroc370 = 1)
         OR (ca.efd_registroc100 = 1 AND ca.efd_registroc170 = 1
             AND (trim(md.codigo) IN ('01', '1B', '04') OR nf.emitente = 1))
         OR ca.efd_registroc400 = 1)
    AND ((to_char(trunc(it.cfop), 'FM0000') LIKE '5%' AND it.total_item > 0
          AND ((pf.ind_perfil = 'B' AND ca.efd_registroc300 = 1 AND ca.efd_registroc321 = 1)
               OR (pf.ind_perfil = 'A' AND ca.efd_registroc350 = 1 AND ca.efd_registroc370 = 1)))
         OR (ca.efd_registroc100 = 1 AND ca.efd_registroc170 = 1 AND pf.ind_perfil <> 'C'
             AND (trim(md.codigo) IN ('01', '1B', '04') OR nf.emitente = 1))
         OR (ca.efd_registroc400 = 1 AND it.total_item > 0 AND pf.ind_perfil = 'A'))
  UNION
  SELECT /*CODIGO-004(I)*/ torva_fis.efd_item_entrada(nf.origem, m.tipo_material, it.codigo_produto, m.codigo_material) /*CODIGO-004(F)*/
         /*CODIGO-003(R) torva_fis.efd_item_m(m.codigo_material, it.codigo_produto) CODIGO-003(R)*/,
         m.codigo_material, trim(it.unidade_medida)
  FROM pg_temp.efd_notas_mes nf
  JOIN pg_temp.efd_itens_mes it ON it.id_nota_fiscal = nf.id_nota_fiscal
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  JOIN torva_mat.material m ON m.codigo_material = it.codigo_material
  LEFT JOIN torva_fis.modelo_documento_efd md ON md.id_modelo_documento_efd = ca.id_modelo_documento_efd
  WHERE nf.tipo_documento = 0
    AND nf.efd_lancada
    AND ca.efd_registro0220 = 1 AND ca.livro_fiscal = 1
    AND ca.efd_registroc100 = 1 AND ca.efd_registroc170 = 1 AND (SELECT ind_perfil FROM perfil) <> 'C'
    AND (trim(md.codigo) IN ('01', '1B', '04') OR nf.emitente = 1)
),
-- Each unit's quantity of the material's own unit: 1 for that unit, else its conversion.
fatores AS (
  SELECT m.codigo_material, trim(m.codigo_unidade_medida) AS unid, 1::numeric AS fator
  FROM torva_mat.material m
  WHERE m.codigo_material IN (SELECT codigo_material FROM usadas)
  UNION ALL
  SELECT cv.codigo_material, trim(cv.unidade_medida_conversao), cv.fator_conversao
  FROM torva_mat.conversao_unidade cv
  JOIN torva_mat.material m ON m.codigo_material = cv.codigo_material
  WHERE cv.codigo_material IN (SELECT codigo_material FROM usadas)
    AND trim(cv.unidade_medida_conversao) <> trim(m.codigo_unidade_medida) AND cv.fator_conversao > 0
),
conversoes AS (
  SELECT DISTINCT ON (i.ordem, u.unid) i.ordem, u.unid AS unidade_medida_conversao, fu.fator / fi.fator AS fator_conversao
  FROM itens i
  JOIN usadas u ON u.cod_item = i.cod_item AND u.unid <> trim(i.unid_inv)
  JOIN fatores fu ON fu.codigo_material = u.codigo_material AND fu.unid = u.unid
  JOIN fatores fi ON fi.codigo_material = u.codigo_material AND fi.unid = trim(i.unid_inv)
  ORDER BY i.ordem, u.unid, fu.fator / fi.fator DESC
)
SELECT '0220' AS reg, c.unidade_medida_conversao AS unid_conv,
       replace(to_char(round(c.fator_conversao, 6), 'FM9999999999999990.000000'), '.', ',') AS fat_conv,
       c.ordem AS ordem_pai
FROM conversoes c
ORDER BY c.ordem, c.unidade_medida_conversao
