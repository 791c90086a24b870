-- 0000: opening of the file, of the launcher's company (the header of every company listed).
SELECT '0000' AS reg,
       CAST(:cod_ver AS varchar) AS cod_ver,
       CAST(:codigo_finalidade AS integer) AS cod_fin,
       torva_fis.efd_data(CAST(:data_inicial AS date)) AS dt_ini,
       torva_fis.efd_data(CAST(:data_final AS date)) AS dt_fin,
       substr(e.razao_social, 1, 100) AS nome,
       CASE WHEN e.tipo_pessoa = 'J' THEN trim(translate(e.cgc, '.-/', '')) END AS cnpj,
       CASE WHEN e.tipo_pessoa = 'F' THEN trim(translate(e.cgc, '.-/', '')) END AS cpf,
       e.uf AS uf,
       trim(translate(e.inscricao_estadual, '.-/', '')) AS ie,
       lpad(ci.codigo_municipio_ibge::text, 7, '0') AS cod_mun,
       e.inscricao_municipal AS im,
       NULL AS suframa,
       /*PERFIL-004(I)*/
       coalesce(nullif(trim(e.perfil_efd), ''), 'B') AS ind_perfil,
       /*PERFIL-004(F)*/
       /*PERFIL-002(R)
       'B' AS ind_perfil,
       PERFIL-002(R)*/
       '0' AS ind_ativ
FROM torva_fis.empresa e
JOIN torva_fin.cep c ON replace(c.cep, '-', '') = replace(trim(e.cep), '-', '')
JOIN torva_fin.cidade ci ON ci.id_cidade = c.codigo_cidade
WHERE e.codigo_empresa = :codigo_empresa
