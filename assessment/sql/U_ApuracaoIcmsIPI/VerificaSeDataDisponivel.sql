/*PRG# 8794*/
-- Any assessment of the company (partial ones included) whose period overlaps the given one.
SELECT t.id_apuracao_icms
FROM torva_fis.apuracao_icms t
WHERE t.codigo_empresa = :codigo_empresa
  AND t.tipo = 'P'
  AND (:data_inicial BETWEEN t.data_inicial AND t.data_final
       OR :data_final BETWEEN t.data_inicial AND t.data_final
       OR t.data_inicial BETWEEN :data_inicial AND :data_final
       OR t.data_final BETWEEN :data_inicial AND :data_final)
LIMIT 1
