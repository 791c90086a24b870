-- E200: one period per ICMS-ST assessment of the assessment (per state).
SELECT 'E200' AS reg, s.uf,
       torva_fis.efd_data(a.data_inicial) AS dt_ini,
       torva_fis.efd_data(a.data_final) AS dt_fin,
       s.id_apuracao_icms_st
FROM torva_fis.apuracao_icms a
JOIN torva_fis.apuracao_icms_st s ON s.id_apuracao_icms = a.id_apuracao_icms
WHERE a.id_apuracao_icms = :id_apuracao_icms
ORDER BY s.id_apuracao_icms_st
