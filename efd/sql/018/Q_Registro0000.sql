-- 0000: opening of the file. The 15 fields written, then the assessment's switches that later
-- steps read while this statement stays open.
SELECT '0000' AS reg,
       CAST(:cod_ver AS varchar) AS cod_ver,
       CAST(:codigo_finalidade AS integer) AS cod_fin,
       torva_fis.efd_data(a.data_inicial) AS dt_ini,
       torva_fis.efd_data(a.data_final) AS dt_fin,
       substr(e.razao_social, 1, 100) AS nome,
       CASE WHEN e.tipo_pessoa = 'J' THEN translate(e.cgc, '.-/', '') ELSE ' ' END AS cnpj,
       CASE WHEN e.tipo_pessoa = 'F' THEN translate(e.cgc, '.-/', '') ELSE ' ' END AS cpf,
       e.uf AS uf,
       translate(e.inscricao_estadual, '.-/', '') AS ie,
       lpad(ci.codigo_municipio_ibge::text, 7, '0') AS cod_mun,
       coalesce(nullif(trim(e.inscricao_municipal), ''), ' ') AS im,
       ' ' AS suframa,
       coalesce(nullif(trim(e.perfil_efd), ''), 'B') AS ind_perfil,
       /*ATIVIDADE-018(I)*/CASE WHEN coalesce(a.atividade_preponderante, 0) <> 0 THEN 1 ELSE 0 END/*ATIVIDADE-018(F)*/
       /*ATIVIDADE-006(R) 0 ATIVIDADE-006(R)*/ AS ind_ativ,
       coalesce(a.gera_bloco_1400, 0) AS gera_bloco_1400,
       coalesce(a.gera_bloco_k, 0) AS gera_bloco_k,
       coalesce(a.tipo_doc_bloco_k, 0) AS tipo_doc_bloco_k,
       coalesce(a.bloco_k_completo, 0) AS bloco_k_completo,
       coalesce(a.gera_registro_c197, 0) AS gera_registro_c197,
       coalesce(a.saida_credito_registro_e110, 0) AS saida_credito_registro_e110,
       coalesce(a.saida_registro_e111, 0) AS saida_registro_e111,
       coalesce(a.devolucao_saida_debito_e110, 0) AS devolucao_saida_debito_e110,
       coalesce(a.devolucao_saida_credito_e110, 0) AS devolucao_saida_credito_e110,
       coalesce(a.devolucao_saida_e111, 0) AS devolucao_saida_e111,
       CASE coalesce(a.bloco_k_completo, 0) WHEN 2 THEN '0' WHEN 0 THEN '1' ELSE '2' END AS ind_tp_leiaute,
       a.codigo_conta_contabil AS codigo_conta_contabil
FROM torva_fis.apuracao_icms a
JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
JOIN torva_fin.cep c ON replace(c.cep, '-', '') = replace(trim(e.cep), '-', '')
JOIN torva_fin.cidade ci ON ci.id_cidade = c.codigo_cidade
WHERE a.id_apuracao_icms = :id_apuracao_icms
