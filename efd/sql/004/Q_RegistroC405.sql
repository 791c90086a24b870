-- C405: the reductions Z of a fiscal printer of the listed companies in the period.
WITH pais AS (
  SELECT p.pdv, p.ordem FROM unnest(CAST(:sequencial_pdv AS bigint[])) WITH ORDINALITY AS p(pdv, ordem)
), lista AS (
  SELECT ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))) AS empresas
)
SELECT 'C405' AS reg, torva_fis.efd_data(z.data) AS dt_doc, substr(z.contador_reinicio::text, 1, 3) AS cro,
       substr(z.contador_reducao_z::text, 1, 6) AS crz, substr(z.numero_coo::text, 1, 6) AS num_coo_fin,
       torva_fis.efd_valor(z.valor_grande_total) AS gt_fin, torva_fis.efd_valor(z.valor_venda_bruta) AS vl_brt,
       z.id_reducao_z AS id_reducao_z, p.ordem AS ordem_pai
FROM pais p
CROSS JOIN lista l
JOIN torva_fis.reducao_z z ON z.sequencial_pdv = p.pdv AND z.codigo_empresa = ANY(l.empresas)
WHERE z.data BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
ORDER BY p.ordem, z.data, z.id_reducao_z
