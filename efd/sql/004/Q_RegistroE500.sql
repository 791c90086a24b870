-- E500: the IPI assessment of the period, monthly.
SELECT 'E500' AS reg, '0' AS ind_apur, torva_fis.efd_data(CAST(:data_inicial AS date)) AS dt_ini,
       torva_fis.efd_data(CAST(:data_final AS date)) AS dt_fim
