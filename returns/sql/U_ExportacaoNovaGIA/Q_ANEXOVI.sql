-- MT annex VI: the other credits of the company's assessments of the period by month and
-- sub-item (its digits as written without trailing zeros: 2.18 and 218 give 00218).
SELECT to_char(a.data_inicial, 'MM') AS mesreferencia,
       lpad(replace(trim_scale(h.codigo_subitem)::text, '.', '')::bigint::text, 5, '0') AS codgespecfoutroscreditos,
       sum(i.valor) AS valrespecfoutroscreditos
FROM torva_fis.apuracao_icms a
JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms = a.id_apuracao_icms
JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
WHERE a.codigo_empresa = :codigo_empresa
  AND a.data_inicial = :data_inicial
  AND a.data_final = :data_final
  AND i.valor > 0
  /*HISTORICO_GIA(R) AND h.efd_gia = 1 AND coalesce(h.dief, 0) = 0 HISTORICO_GIA(R)*/
  AND h.tipo = 'C' AND coalesce(h.estorno, 0) = 0
  AND h.codigo_subitem IS NOT NULL
GROUP BY 1, 2
ORDER BY 1, 2
