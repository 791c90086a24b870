-- Whether the test block has data in the period.
SELECT 1 AS existe FROM teste_efd.documento d WHERE d.data BETWEEN :data_inicial AND :data_final LIMIT 1
