-- FUNDEINFRA of the assessment with the due date shown on its tab (null: none shown).
CALL pkg_apuracao_icms.apurar_fundeinfra(:codigo_empresa, :p_data_inicio, :p_data_fim, :p_id_apuracao_icms,
                                         :p_id_apuracao_parcial, :p_data_vencimento)
