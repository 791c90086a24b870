-- CR 20: the assessment items of value of every assessment of the company with exactly the
-- period's dates. The sub-item code is the historic's with two decimals and the point removed
-- (2.18 gives 00218); a whole number of three digits or more is already that code (218).
-- Descriptions come on one line, trimmed, cut to their fields.
SELECT i.id_apuracao_icms_item,
       lpad((CASE WHEN h.codigo_subitem = trunc(h.codigo_subitem) AND h.codigo_subitem >= 100
                  THEN h.codigo_subitem ELSE h.codigo_subitem * 100 END)::bigint::text, 5, '0') AS codigo_subitem,
       i.valor,
       a.tipo,
       left(btrim(regexp_replace(coalesce(h.descricao, ''), '[[:cntrl:]]+', ' ', 'g')), 100) AS flegal,
       left(btrim(regexp_replace(coalesce(h.descricao_fundamentacao_legal, ''), '[[:cntrl:]]+', ' ', 'g')), 300) AS ocorrencia
FROM torva_fis.apuracao_icms a
JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms = a.id_apuracao_icms
JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
WHERE a.codigo_empresa = :codigo_empresa
  AND a.data_inicial = :data_inicial
  AND a.data_final = :data_final
  AND i.valor > 0
  AND h.codigo_subitem IS NOT NULL
ORDER BY 2, CASE a.tipo WHEN 'S' THEN 1 ELSE 0 END, a.id_apuracao_icms, i.id_apuracao_icms_item
