-- 0002: the industrial classification, only for an assessment whose preponderant activity is
-- industrial (0 or empty).
SELECT '0002' AS reg,
       lpad(coalesce(a.efd_clas_estab_ind, 0)::text, 2, '0') AS clas_estab_ind
FROM torva_fis.apuracao_icms a
WHERE a.id_apuracao_icms = :id_apuracao_icms
  AND coalesce(a.atividade_preponderante, 0) = 0
