-- 0220: the conversion units of the material of each 0200 line of a batch (:codigo_material in
-- their order): every other unit its entry and exit items of the period use (not cancelled,
-- generating item registers), with the highest factor of the unit conversion table, 1 where it
-- has none, and the highest barcode (the product's, unless the material's barcode standard is
-- 'UI').
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
-- The file's profile (IND_PERFIL of 0000): an invoice's items are C170's, which profile C has not;
-- a bill's are C510's, which only profile A has.
perfil AS (SELECT coalesce(nullif(trim(e.perfil_efd), ''), 'B') AS ind_perfil FROM torva_fis.empresa e
           WHERE e.codigo_empresa = :codigo_empresa),
pais AS (
  SELECT p.codigo_material, p.ordem
  FROM unnest(CAST(:codigo_material AS bigint[])) WITH ORDINALITY AS p(codigo_material, ordem)
),
itens AS (
  SELECT v.codigo_material, v.codigo_produto, trim(v.unidade_medida) AS unidade
  FROM pg_temp.efd_mes_itens v
  WHERE v.tipo_documento = 0 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.codigo_material = ANY(CAST(:codigo_material AS bigint[]))
    AND v.cod_sit NOT IN ('02', '03', '04', '05') AND v.gerarregistroitem = 1
    AND v.registro_efd IN ('C100', 'C400', 'C500', 'D500')
    AND (v.registro_efd <> 'C100' OR (SELECT p.ind_perfil FROM perfil p) <> 'C')
    AND (v.registro_efd <> 'C500' OR (SELECT p.ind_perfil FROM perfil p) = 'A')
    AND v.data_saida_entrada BETWEEN :data_inicial AND :data_final
  -- Each material, product and unit once: the joins below run per kept row, not per line.
  UNION
  SELECT v.codigo_material, v.codigo_produto, trim(v.unidade_medida)
  FROM pg_temp.efd_mes_itens v
  WHERE v.tipo_documento = 1 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.codigo_material = ANY(CAST(:codigo_material AS bigint[]))
    AND v.cod_sit NOT IN ('02', '03', '04', '05') AND v.gerarregistroitem = 1
    AND v.registro_efd IN ('C100', 'C400', 'C500', 'D100', 'D500')
    AND (v.registro_efd <> 'C100' OR (SELECT p.ind_perfil FROM perfil p) <> 'C')
    AND (v.registro_efd <> 'C500' OR (SELECT p.ind_perfil FROM perfil p) = 'A')
    AND v.data_emissao BETWEEN :data_inicial AND :data_final
)
SELECT '0220' AS reg,
       i.unidade AS unid_conv,
       coalesce(max(c.fator_conversao), 1) + 0 AS fat_conv,
       coalesce(max(CASE WHEN coalesce(m.padrao_codigo_barra, '') <> 'UI' THEN torva.retira_espacos(p.codigo_barra) END), ' ') AS cod_barra,
       pa.ordem AS ordem_pai
FROM pais pa
JOIN torva_mat.material m ON m.codigo_material = pa.codigo_material
JOIN itens i ON i.codigo_material = pa.codigo_material
LEFT JOIN torva_mat.conversao_unidade c ON c.codigo_material = i.codigo_material AND c.unidade_medida_conversao = i.unidade
LEFT JOIN torva_ven.produto p ON p.codigo_produto = i.codigo_produto
WHERE nullif(i.unidade, '') IS NOT NULL AND i.unidade IS DISTINCT FROM trim(m.codigo_unidade_medida)
  -- Only units 0190 describes.
  AND i.unidade IN (SELECT u.codigo_unidade_medida FROM torva_mat.unidade_medida u)
GROUP BY pa.ordem, i.unidade
ORDER BY pa.ordem, i.unidade COLLATE "C"
