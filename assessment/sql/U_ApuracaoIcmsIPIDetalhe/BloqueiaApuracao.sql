-- Holds the assessment's row until the delete's transaction ends, so that no other workstation
-- closes it between the check of its state and the delete.
SELECT a.id_apuracao_icms
FROM torva_fis.apuracao_icms a
WHERE a.id_apuracao_icms = :ID_APURACAO_ICMS
FOR UPDATE
