-- The period of the principal assessment: the assessment itself, or the principal of a partial one.
SELECT A.DATA_INICIAL, A.DATA_FINAL
  FROM TORVA_FIS.APURACAO_ICMS A
 WHERE A.ID_APURACAO_ICMS = COALESCE((SELECT R.ID_APURACAO_ICMS_PRINCIPAL
                                        FROM TORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R
                                       WHERE R.ID_APURACAO_ICMS_PARCIAL = :ID_APURACAO_ICMS
                                       LIMIT 1), :ID_APURACAO_ICMS)
