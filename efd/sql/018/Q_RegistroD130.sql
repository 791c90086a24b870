-- D130: the freight records of an output conhecimento of model '08' or '8B', not cancelled,
-- once per distinct set of values.
-- The document's lines are the run's month's (pg_temp.efd_mes): its parent is a D100 of the month.
WITH notas AS (
  SELECT DISTINCT p.ordem, s.sequencial_nota_saida
  FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  JOIN pg_temp.efd_mes s ON s.id_nota_fiscal = p.id AND s.tipo_documento = 1
  WHERE trim(s.modelo) IN ('08', '8B') AND coalesce(s.situacao_nfe, ' ') NOT IN ('C', 'G')
)
SELECT DISTINCT 'D130' AS reg,
       NULL::text AS cod_part_consg,
       NULL::text AS cod_part_red,
       CASE WHEN trim(f.quempaga) = '0' THEN '1' ELSE '2' END AS ind_frt_red,
       lpad(co.codigo_municipio_ibge::text, 7, '0') AS cod_mun_orig,
       lpad(en.codigo_municipio_ibge::text, 7, '0') AS cod_mun_dest,
       substr(trim(f.placa), 1, 7) AS veic_id,
       torva_fis.efd_valor(coalesce(f.valor_total, 0)) AS vl_liq_frt,
       torva_fis.efd_valor(coalesce(f.valor_sec_cat, 0)) AS vl_sec_cat,
       torva_fis.efd_valor(coalesce(f.valor_despesas, 0)) AS vl_desp,
       torva_fis.efd_valor(coalesce(f.valor_pedagio, 0)) AS vl_pedg,
       torva_fis.efd_valor(coalesce(f.valor_outros, 0)) AS vl_out,
       torva_fis.efd_valor(coalesce(f.valor_total, 0)) AS vl_frt,
       f.uf_placa AS uf_id,
       n.ordem AS ordem_pai
FROM notas n
JOIN torva_pec.frete_ctrc f ON f.sequencial_nota_saida_frete = n.sequencial_nota_saida
LEFT JOIN torva_fin.cidade co ON co.id_cidade = f.id_cidade_coleta
LEFT JOIN torva_fin.cidade en ON en.id_cidade = f.id_cidade_entrega
ORDER BY ordem_pai, cod_mun_orig, cod_mun_dest, veic_id, vl_liq_frt, vl_sec_cat, vl_desp, vl_pedg, vl_out, uf_id, ind_frt_red
