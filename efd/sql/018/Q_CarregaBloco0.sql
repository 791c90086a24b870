-- What block 0 reads of the month's lines (pg_temp.efd_mes_itens, pg_temp.efd_mes_documentos),
-- made once from the month's table before the first statement of block 0 that reads it.
CALL torva_fis.efd_carrega_bloco0(CAST(:data_inicial AS date), CAST(:data_final AS date))
