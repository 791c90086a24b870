-- A row when the assessment is closed in the database.
SELECT a.usuario_fechamento,
       a.data_fechamento
FROM torva_fis.apuracao_icms a
WHERE a.id_apuracao_icms = :ID_APURACAO_ICMS
  AND a.data_fechamento IS NOT NULL
