-- 0450: the observations of each document of the period (entries by entry date and exits by
-- issue date, registers C100, C500, D100 and D500, not cancelled, exits not of model '65'), its
-- code the last six digits of the document's id; by code. For 017 an input without text that
-- refers to other documents has the text "NOTA SUPRIMENTOS REFERENCIADA".
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
-- The file's profile (IND_PERFIL of 0000): an invoice's observation is C110's, which
-- profile C has not.
perfil AS (SELECT coalesce(nullif(trim(e.perfil_efd), ''), 'B') AS ind_perfil FROM torva_fis.empresa e
           WHERE e.codigo_empresa = :codigo_empresa),
documentos AS (
  SELECT DISTINCT v.id_nota_fiscal, v.observacoes
  FROM pg_temp.efd_mes_documentos v
  WHERE v.tipo_documento = 0 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.registro_efd IN ('C100'/*C400-006(R), 'C400' C400-006(R)*/, 'C500', 'D100', 'D500')
    AND v.cod_sit NOT IN ('02', '03', '04', '05')
    AND (v.registro_efd <> 'C100' OR (SELECT p.ind_perfil FROM perfil p) <> 'C')
    AND v.data_saida_entrada BETWEEN :data_inicial AND :data_final
    AND nullif(trim(v.observacoes), '') IS NOT NULL
  /*SUPRIMENTOS-017(R)
  UNION
  SELECT DISTINCT v.id_nota_fiscal, 'NOTA SUPRIMENTOS REFERENCIADA'
  FROM pg_temp.efd_mes_documentos v
  WHERE v.tipo_documento = 0 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.registro_efd IN ('C100', 'C500', 'D100', 'D500')
    AND v.cod_sit NOT IN ('02', '03', '04', '05')
    AND (v.registro_efd <> 'C100' OR (SELECT p.ind_perfil FROM perfil p) <> 'C')
    AND v.data_saida_entrada BETWEEN ::data_inicial AND ::data_final
    AND nullif(trim(v.observacoes), '') IS NULL
    AND EXISTS (SELECT 1 FROM torva_mat.nota_entrada_documentos nd WHERE nd.sequencial_nota_entrada = v.sequencial_nota)
  SUPRIMENTOS-017(R)*/
  UNION
  SELECT DISTINCT v.id_nota_fiscal, v.observacoes
  FROM pg_temp.efd_mes_documentos v
  WHERE v.tipo_documento = 1 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.registro_efd IN ('C100'/*C400-006(R), 'C400' C400-006(R)*/, 'C500', 'D100', 'D500')
    AND v.cod_sit NOT IN ('02', '03', '04', '05')
    AND (v.registro_efd <> 'C100' OR (SELECT p.ind_perfil FROM perfil p) <> 'C')
    /*MODELO65-018(I)*/AND v.modelo IS DISTINCT FROM '65'/*MODELO65-018(F)*/
    AND v.data_emissao BETWEEN :data_inicial AND :data_final
    AND nullif(trim(v.observacoes), '') IS NOT NULL
)
SELECT '0450' AS reg,
       lpad(right(d.id_nota_fiscal::text, 6), 6, '0') AS cod_inf,
       substr(trim(d.observacoes), 1, 247) AS txt
FROM documentos d
ORDER BY 2, d.id_nota_fiscal
