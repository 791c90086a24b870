-- D120: the collection and delivery cities and the vehicle of the freight records of an output
-- transport document of model '07', not cancelled, once per distinct set.
WITH notas AS (
  SELECT DISTINCT p.ordem, s.sequencial_nota_saida
  FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  JOIN pg_temp.efd_mes s ON s.tipo_documento = 1 AND s.id_nota_fiscal = p.id
  WHERE s.id_nota_fiscal = ANY(CAST(:id_nota_fiscal AS bigint[]))
    AND trim(s.modelo) = '07' AND coalesce(s.situacao_nfe, ' ') NOT IN ('C', 'G')
)
SELECT DISTINCT 'D120' AS reg,
       lpad(co.codigo_municipio_ibge::text, 7, '0') AS cod_mun_orig,
       lpad(en.codigo_municipio_ibge::text, 7, '0') AS cod_mun_dest,
       substr(trim(f.placa), 1, 7) AS veic_id,
       f.uf_placa AS uf_id,
       n.ordem AS ordem_pai
FROM notas n
JOIN torva_pec.frete_ctrc f ON f.sequencial_nota_saida_frete = n.sequencial_nota_saida
LEFT JOIN torva_fin.cidade co ON co.id_cidade = f.id_cidade_coleta
LEFT JOIN torva_fin.cidade en ON en.id_cidade = f.id_cidade_entrega
ORDER BY ordem_pai, cod_mun_orig, cod_mun_dest, veic_id, uf_id
