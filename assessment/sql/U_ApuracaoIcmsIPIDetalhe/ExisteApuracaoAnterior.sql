-- An earlier assessment of the company still open.
SELECT 1 AS existe
FROM TORVA_FIS.APURACAO_ICMS
WHERE codigo_empresa = :codigo_empresa
  AND id_apuracao_icms <> :id_apuracao_icms
  AND tipo = 'P'
  AND data_final < :data_inicial
  AND data_fechamento IS NULL
LIMIT 1
