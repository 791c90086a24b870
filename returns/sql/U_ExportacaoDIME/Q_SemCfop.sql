-- Items of the month without CFOP, inputs and outputs: they would fall out of the per-CFOP quadros.
SELECT DISTINCT 'entrada' AS lado, codigo_empresa, documento, serie FROM entradas WHERE cfop IS NULL
UNION
SELECT DISTINCT 'saída', codigo_empresa, documento, serie FROM saidas WHERE cfop IS NULL
 ORDER BY 1, 2, 3, 4
