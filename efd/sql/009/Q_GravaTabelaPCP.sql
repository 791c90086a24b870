-- The block-K preparation: the production control orders of the period kept in
-- TORVA_FIS.BLOCO_K230 for the K235 statements, inside the run's transaction.
CALL pkg_bloco_k.grava_tabela_pcp(CAST(:data_inicial AS timestamp), CAST(:data_final AS timestamp),
                                  CAST(:codigo_empresa AS double precision), CAST(:id_apuracao_icms AS double precision))
