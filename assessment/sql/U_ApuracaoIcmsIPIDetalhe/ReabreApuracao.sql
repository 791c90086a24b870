-- Reopens the assessment and its partial assessments.
UPDATE TORVA_FIS.APURACAO_ICMS
SET USUARIO_FECHAMENTO = NULL,
    DATA_FECHAMENTO = NULL
WHERE ID_APURACAO_ICMS IN (SELECT ID_APURACAO_ICMS_PARCIAL
                           FROM TORVA_FIS.RELACIONAMENTO_APURACAO_ICMS
                           WHERE ID_APURACAO_ICMS_PRINCIPAL = :ID_APURACAO_ICMS
                           UNION
                           SELECT CAST(:ID_APURACAO_ICMS AS bigint))
