-- Whether the assessment is closed in the database (no row: it does not exist).
SELECT CASE WHEN data_fechamento IS NULL THEN 0 ELSE 1 END AS FECHADA
  FROM torva_fis.apuracao_icms
 WHERE id_apuracao_icms = :ID_APURACAO
