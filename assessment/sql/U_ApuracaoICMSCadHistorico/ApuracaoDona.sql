-- The assessment that owns the entries of the list: the assessment itself for ICMS and IPI, the
-- owner of the state row for ST, DIFAL and FCP.
/*ICMS(I)*/ SELECT CAST(:ID AS bigint) ID_APURACAO_ICMS /*ICMS(F)*/
/*ST(I)*/ SELECT ID_APURACAO_ICMS FROM TORVA_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS_ST = :ID /*ST(F)*/
/*DIFAL(I)*/ SELECT ID_APURACAO_ICMS FROM TORVA_FIS.APURACAO_DIFAL WHERE ID_APURACAO_DIFAL = :ID /*DIFAL(F)*/
