/*PRG# 8794*/
-- A partial assessment of the company (of any principal) whose period meets the given one; both
-- ends count as inside.
SELECT t.id_apuracao_icms
FROM torva_fis.apuracao_icms t
WHERE t.codigo_empresa = :codigo_empresa
  AND t.id_apuracao_icms <> :id_apuracao_icms
  AND t.tipo = 'P'
  AND EXISTS (SELECT 1 FROM torva_fis.relacionamento_apuracao_icms r
               WHERE r.id_apuracao_icms_parcial = t.id_apuracao_icms)
  AND (CAST(:data_inicial AS date) BETWEEN t.data_inicial AND t.data_final
       OR CAST(:data_final AS date) BETWEEN t.data_inicial AND t.data_final
       OR t.data_inicial BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
       OR t.data_final BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))
LIMIT 1
