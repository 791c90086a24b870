-- 0220 of layouts 010 to 005: the conversion units of each 0200 line of a batch (:codigo_material
-- and :unid_inv, the line's material and the UNID_INV it wrote, in their order). Their 0200 takes
-- UNID_INV from the documents, so a unit is converted into that one, not into the material's own:
-- every other unit the material's entry items (by entry day) and exit items (by issue day) of the
-- period carry, not cancelled and generating item registers, which C170 writes as they stand. The
-- factor is the unit's over UNID_INV's in the material's conversion table (the material's own
-- unit counts 1), 1 where the table lacks either, as 018 writes it.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
-- The file's profile (IND_PERFIL of 0000): an invoice's items are C170's, which profile C has not.
perfil AS (SELECT coalesce(nullif(trim(e.perfil_efd), ''), 'B') AS ind_perfil FROM torva_fis.empresa e
           WHERE e.codigo_empresa = :codigo_empresa),
pais AS (
  SELECT p.codigo_material, trim(p.unid_inv) AS unid_inv, p.ordem
  FROM unnest(CAST(:codigo_material AS bigint[]), CAST(:unid_inv AS text[])) WITH ORDINALITY AS p(codigo_material, unid_inv, ordem)
  WHERE p.codigo_material IS NOT NULL
),
itens AS (
  SELECT DISTINCT v.codigo_material, trim(v.unidade_medida) AS unidade
  FROM pg_temp.efd_mes_itens v
  WHERE v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.codigo_material = ANY(CAST(:codigo_material AS bigint[]))
    AND v.cod_sit NOT IN ('02', '03', '04', '05') AND v.gerarregistroitem = 1
    AND (v.registro_efd <> 'C100' OR (SELECT p.ind_perfil FROM perfil p) <> 'C')
    -- A bill's items are C510's, which only profile A has.
    AND (v.registro_efd <> 'C500' OR (SELECT p.ind_perfil FROM perfil p) = 'A')
    AND ((v.tipo_documento = 0 AND v.registro_efd IN ('C100', 'C400', 'C500', 'D500')
          AND v.data_saida_entrada BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))
      OR (v.tipo_documento = 1 AND v.registro_efd IN ('C100', 'C400', 'C500', 'D100', 'D500')
          AND v.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)))
),
fatores AS (
  SELECT c.codigo_material, trim(c.unidade_medida_conversao) AS unidade, max(c.fator_conversao) AS fator
  FROM torva_mat.conversao_unidade c
  WHERE c.codigo_material IN (SELECT codigo_material FROM pais) AND c.fator_conversao > 0
  GROUP BY c.codigo_material, trim(c.unidade_medida_conversao)
)
SELECT '0220' AS reg,
       i.unidade AS unid_conv,
       coalesce(round(coalesce(fu.fator, CASE WHEN i.unidade = trim(m.codigo_unidade_medida) THEN 1 END)
                      / coalesce(fi.fator, CASE WHEN pa.unid_inv = trim(m.codigo_unidade_medida) THEN 1 END), 6), 1) + 0 AS fat_conv,
       pa.ordem AS ordem_pai
FROM pais pa
JOIN torva_mat.material m ON m.codigo_material = pa.codigo_material
JOIN itens i ON i.codigo_material = pa.codigo_material
LEFT JOIN fatores fu ON fu.codigo_material = pa.codigo_material AND fu.unidade = i.unidade
LEFT JOIN fatores fi ON fi.codigo_material = pa.codigo_material AND fi.unidade = pa.unid_inv
WHERE nullif(i.unidade, '') IS NOT NULL AND i.unidade IS DISTINCT FROM pa.unid_inv
  -- Only units 0190 describes.
  AND i.unidade IN (SELECT u.codigo_unidade_medida FROM torva_mat.unidade_medida u)
ORDER BY pa.ordem, i.unidade COLLATE "C"
