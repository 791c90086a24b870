-- The month's lines of the invoice views of the run's companies (pg_temp.efd_mes), which the
-- statements of block 0 and block C read in place of the views; gone with the run's transaction.
CALL torva_fis.efd_carrega_mes(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text), CAST(:data_inicial AS date),
                               CAST(:data_final AS date))
