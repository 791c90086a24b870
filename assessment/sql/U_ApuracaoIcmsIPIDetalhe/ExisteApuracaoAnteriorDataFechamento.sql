-- An earlier assessment of the company closed after this one was last generated; never
-- generated reads as the zero date, so then any earlier closed one counts.
SELECT 1 AS existe
FROM TORVA_FIS.APURACAO_ICMS
WHERE codigo_empresa = :p_codigo_empresa
  AND id_apuracao_icms <> :p_id_apuracao_icms
  AND tipo = 'P'
  AND data_final < :p_data_inicial
  AND data_fechamento > COALESCE(CAST(:p_data_apuracao AS timestamp), TIMESTAMP '1899-12-30 00:00:00')
LIMIT 1
