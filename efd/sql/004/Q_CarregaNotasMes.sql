-- The month's notes of the run's companies (pg_temp.efd_notas_mes), which the statements that
-- choose the period's notes read in place of the notes table; gone with the run's transaction.
CALL torva_fis.efd_carrega_notas_002_004(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text), CAST(:data_inicial AS date),
                                        CAST(:data_final AS date), CAST(:cod_ver AS text))
