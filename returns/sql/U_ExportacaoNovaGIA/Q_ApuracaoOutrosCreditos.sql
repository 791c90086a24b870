-- MS "51": the other credits of the own assessment of exactly the period, one row per credit
-- code (the first two characters of the sub-item read as a number: 2.18 gives 2, 218 gives 21),
-- in code order; codes without credit items are left out.
SELECT rtrim(substr(h.codigo_subitem::text, 1, 2), '.')::integer AS credito_codigo,
       sum(i.valor) AS valor
FROM torva_fis.apuracao_icms a
JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms = a.id_apuracao_icms
JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
WHERE a.codigo_empresa = :codigo_empresa
  AND a.tipo = 'P'
  AND a.data_inicial = :data_inicial
  AND a.data_final = :data_final
  AND i.valor > 0
  /*HISTORICO_GIA(R) AND h.efd_gia = 1 AND coalesce(h.dief, 0) = 0 HISTORICO_GIA(R)*/
  AND h.codigo_subitem IS NOT NULL
  AND h.tipo = 'C' AND coalesce(h.estorno, 0) = 0
GROUP BY 1
ORDER BY 1
