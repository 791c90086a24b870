-- The partial assessment itself; what hangs on it went before.
DELETE FROM TORVA_FIS.APURACAO_ICMS
WHERE ID_APURACAO_ICMS = :OLD_ID_APURACAO_ICMS
