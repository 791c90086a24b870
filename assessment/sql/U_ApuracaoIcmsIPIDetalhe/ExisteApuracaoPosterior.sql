-- A later assessment of the company already closed (partial assessments included).
SELECT 1 AS existe
FROM TORVA_FIS.APURACAO_ICMS
WHERE codigo_empresa = :codigo_empresa
  AND id_apuracao_icms <> :id_apuracao_icms
  AND tipo = 'P'
  AND data_inicial > :data_final
  AND data_fechamento IS NOT NULL
LIMIT 1
