-- The partial assessments still tied to a monthly one.
SELECT count(*) AS parciais
FROM torva_fis.relacionamento_apuracao_icms r
WHERE r.id_apuracao_icms_principal = :id_apuracao_icms
