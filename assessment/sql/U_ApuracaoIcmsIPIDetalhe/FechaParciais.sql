-- The principal's closing stamps passed on to its partial assessments.
UPDATE TORVA_FIS.APURACAO_ICMS
SET DATA_FECHAMENTO = :data_fechamento,
    USUARIO_FECHAMENTO = :usuario_fechamento
WHERE ID_APURACAO_ICMS IN (SELECT ID_APURACAO_ICMS_PARCIAL
                           FROM TORVA_FIS.RELACIONAMENTO_APURACAO_ICMS
                           WHERE ID_APURACAO_ICMS_PRINCIPAL = :id_apuracao_icms)
