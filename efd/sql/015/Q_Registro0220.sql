-- 0220: the conversion units of the material of each 0200 line of a batch (:codigo_material in
-- their order): every unit of the conversion table of the material that its entry items (by
-- entry day) and exit items (by issue day) of the period use, not cancelled and generating item
-- registers, other than the material's own unit. One line per unit, with its highest stored
-- factor as a plain number: a unit stored with two factors is declared once. The items are the
-- run's month's (pg_temp.efd_mes_itens), found by their material.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
-- The file's profile (IND_PERFIL of 0000): an invoice's items are C170's, which profile C has not.
perfil AS (SELECT coalesce(nullif(trim(e.perfil_efd), ''), 'B') AS ind_perfil FROM torva_fis.empresa e
           WHERE e.codigo_empresa = :codigo_empresa),
pais AS (
  SELECT p.codigo_material, p.ordem
  FROM unnest(CAST(:codigo_material AS bigint[])) WITH ORDINALITY AS p(codigo_material, ordem)
),
-- Each material's unit once, however many lines carry it.
itens AS (
  SELECT DISTINCT v.codigo_material, trim(v.unidade_medida) AS unidade
  FROM pg_temp.efd_mes_itens v
  WHERE v.tipo_documento = 0 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.codigo_material = ANY(CAST(:codigo_material AS bigint[]))
    AND v.cod_sit NOT IN ('02', '03', '04', '05') AND v.gerarregistroitem = 1
    AND v.registro_efd IN ('C100', 'C400', 'C500', 'D500')
    AND (v.registro_efd <> 'C100' OR (SELECT p.ind_perfil FROM perfil p) <> 'C')
    -- A bill's items are C510's, which only profile A has.
    AND (v.registro_efd <> 'C500' OR (SELECT p.ind_perfil FROM perfil p) = 'A')
    AND v.data_saida_entrada BETWEEN :data_inicial AND :data_final
  UNION
  SELECT v.codigo_material, trim(v.unidade_medida)
  FROM pg_temp.efd_mes_itens v
  WHERE v.tipo_documento = 1 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.codigo_material = ANY(CAST(:codigo_material AS bigint[]))
    AND v.cod_sit NOT IN ('02', '03', '04', '05') AND v.gerarregistroitem = 1
    AND v.registro_efd IN ('C100', 'C400', 'C500', 'D100', 'D500')
    AND (v.registro_efd <> 'C100' OR (SELECT p.ind_perfil FROM perfil p) <> 'C')
    -- A bill's items are C510's, which only profile A has.
    AND (v.registro_efd <> 'C500' OR (SELECT p.ind_perfil FROM perfil p) = 'A')
    AND v.data_emissao BETWEEN :data_inicial AND :data_final
)
SELECT '0220' AS reg,
       i.unidade AS unid_conv,
       max(c.fator_conversao) AS fat_conv,
       pa.ordem AS ordem_pai
FROM pais pa
JOIN torva_mat.material m ON m.codigo_material = pa.codigo_material
JOIN itens i ON i.codigo_material = pa.codigo_material
JOIN torva_mat.conversao_unidade c ON c.codigo_material = i.codigo_material AND c.unidade_medida_conversao = i.unidade
WHERE i.unidade IS DISTINCT FROM trim(m.codigo_unidade_medida)
  -- Only units 0190 describes.
  AND i.unidade IN (SELECT u.codigo_unidade_medida FROM torva_mat.unidade_medida u)
GROUP BY pa.ordem, i.unidade
ORDER BY pa.ordem, i.unidade COLLATE "C"
