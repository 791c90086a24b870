-- CR 20 of 02.10: one record per sub-item and own/ST of the company's assessments of exactly
-- the period, their GIA historics only, the items of value summed.
WITH itens AS (
  SELECT lpad((CASE WHEN h.codigo_subitem = trunc(h.codigo_subitem) AND h.codigo_subitem >= 100
                    THEN h.codigo_subitem ELSE h.codigo_subitem * 100 END)::bigint::text, 5, '0') AS codigo_subitem,
         a.tipo, i.valor,
         left(btrim(regexp_replace(coalesce(h.descricao, ''), '[[:cntrl:]]+', ' ', 'g')), 100) AS flegal,
         left(btrim(regexp_replace(coalesce(h.descricao_fundamentacao_legal, ''), '[[:cntrl:]]+', ' ', 'g')), 300) AS ocorrencia,
         h.id_historico_icms
  FROM torva_fis.apuracao_icms a
  JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms = a.id_apuracao_icms
  JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
  WHERE a.codigo_empresa = :codigo_empresa
    AND a.data_inicial = :data_inicial
    AND a.data_final = :data_final
    AND i.valor > 0
    AND h.codigo_subitem IS NOT NULL
    AND h.efd_gia = 1 AND coalesce(h.dief, 0) = 0
)
SELECT codigo_subitem, tipo, sum(valor) AS valor,
       (array_agg(flegal ORDER BY id_historico_icms))[1] AS flegal,
       (array_agg(ocorrencia ORDER BY id_historico_icms))[1] AS ocorrencia
FROM itens
GROUP BY codigo_subitem, tipo
ORDER BY codigo_subitem, CASE tipo WHEN 'S' THEN 1 ELSE 0 END, tipo
