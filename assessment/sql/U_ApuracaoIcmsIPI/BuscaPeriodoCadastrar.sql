-- The month after the start of the company's newest assessment, partial ones included.
SELECT (a.data_inicial + interval '1 month')::date AS proximo
FROM torva_fis.apuracao_icms a
WHERE a.codigo_empresa = :codigo_empresa
  AND a.tipo = 'P'
  AND a.data_inicial IS NOT NULL
ORDER BY a.data_inicial DESC
LIMIT 1
