-- Reopens the IPI rows of the assessment and of its partial assessments.
UPDATE TORVA_FIS.APURACAO_IPI
SET USUARIO_FECHAMENTO = NULL,
    DATA_FECHAMENTO = NULL
WHERE ID_APURACAO_IPI IN (SELECT ID_APURACAO_ICMS_PARCIAL
                          FROM TORVA_FIS.RELACIONAMENTO_APURACAO_ICMS
                          WHERE ID_APURACAO_ICMS_PRINCIPAL = :ID_APURACAO_IPI
                          UNION
                          SELECT CAST(:ID_APURACAO_IPI AS bigint))
