-- 0400: the operation natures (CFOPs) C170 names: of the period's entry and exit items of
-- invoices that are not NFC-e, not cancelled, generate item registers and have a quantity, by
-- code.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
-- The file's profile (IND_PERFIL of 0000): C170, whose natures these are, is none of
-- profile C.
perfil AS (SELECT coalesce(nullif(trim(e.perfil_efd), ''), 'B') AS ind_perfil FROM torva_fis.empresa e
           WHERE e.codigo_empresa = :codigo_empresa),
cfops AS (
  SELECT v.cfop
  FROM pg_temp.efd_mes_itens v
  WHERE v.tipo_documento = 0 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.registro_efd = 'C100' AND coalesce(trim(v.modelo), '') <> '65' AND (SELECT p.ind_perfil FROM perfil p) <> 'C'
    AND v.cod_sit NOT IN ('02', '03', '04', '05') AND v.gerarregistroitem = 1 AND trunc(v.quantidade, 3) > 0
    AND v.data_saida_entrada BETWEEN :data_inicial AND :data_final
  UNION
  SELECT v.cfop
  FROM pg_temp.efd_mes_itens v
  WHERE v.tipo_documento = 1 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.registro_efd = 'C100' AND coalesce(trim(v.modelo), '') <> '65' AND (SELECT p.ind_perfil FROM perfil p) <> 'C'
    AND v.cod_sit NOT IN ('02', '03', '04', '05') AND v.gerarregistroitem = 1 AND trunc(v.quantidade, 3) > 0
    AND v.data_emissao BETWEEN :data_inicial AND :data_final
)
SELECT DISTINCT ON (trunc(n.codigo_natureza_operacao))
       '0400' AS reg, lpad(trunc(n.codigo_natureza_operacao)::text, 4, '0') AS cod_nat, n.nome AS descr_nat
FROM torva_mat.natureza_operacao n
WHERE n.codigo_natureza_operacao IN (SELECT cfop FROM cfops)
ORDER BY trunc(n.codigo_natureza_operacao), n.codigo_natureza_operacao
