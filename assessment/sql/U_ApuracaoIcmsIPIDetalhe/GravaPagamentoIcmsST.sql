-- The payment data typed in a state's ICMS ST panel.
UPDATE torva_fis.apuracao_icms_st
   SET data_vencimento_recolher = :DATA_VENCIMENTO_RECOLHER,
       codigo_receita_efd = :CODIGO_RECEITA_EFD,
       id_tabela_obrigacao_icms = :ID_TABELA_OBRIGACAO_ICMS
 WHERE id_apuracao_icms_st = :OLD_ID_APURACAO_ICMS_ST
