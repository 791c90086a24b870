-- E100: the period of the ICMS assessment.
SELECT 'E100' AS reg, torva_fis.efd_data(CAST(:data_inicial AS date)) AS dt_ini,
       torva_fis.efd_data(CAST(:data_final AS date)) AS dt_fim
