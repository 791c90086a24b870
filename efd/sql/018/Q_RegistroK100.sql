-- K100: the period of the stock and production control.
SELECT 'K100' AS reg, torva_fis.efd_data(CAST(:data_inicial AS date)) AS dt_ini,
       torva_fis.efd_data(CAST(:data_final AS date)) AS dt_fin
