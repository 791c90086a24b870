-- C405: the reductions Z of a fiscal printer and the registration group in the period.
SELECT 'C405' AS reg,
       torva_fis.efd_data(r.data) AS dt_doc,
       substr(r.contador_reinicio::text, 1, 3) AS cro,
       substr(r.contador_reducao_z::text, 1, 6) AS crz,
       substr(r.numero_coo::text, 1, 6) AS num_coo_fin,
       torva_fis.efd_valor(r.valor_grande_total) AS gt_fin,
       torva_fis.efd_valor(r.valor_venda_bruta) AS vl_brt,
       r.id_reducao_z AS id_reducao_z,
       p.ordem AS ordem_pai
FROM unnest(CAST(:sequencial_pdv AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN torva_fis.reducao_z r ON r.sequencial_pdv = p.id
WHERE r.sequencial_pdv = ANY(CAST(:sequencial_pdv AS bigint[]))
  AND r.codigo_empresa = ANY(ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))))
  AND r.data BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
ORDER BY p.ordem, r.data, r.contador_reducao_z, r.id_reducao_z
