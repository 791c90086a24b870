-- 0000: the assessment's company, its CEP and that CEP's city (none of theirs written: without
-- them there is no row).
SELECT /*PRG# EFD211*/ '0000' AS reg,
       'PRODCRED' AS nome_arquivo,
       '01' AS cod_ver,
       trim(to_char(CAST(:codigo_finalidade AS integer), '00')) AS cod_fin,
       to_char(a.data_inicial, 'MMYYYY') AS periodo,
       substr(e.razao_social, 1, 100) AS nome,
       CASE WHEN e.tipo_pessoa = 'J' THEN trim(translate(e.cgc, '.-/', '')) ELSE ' ' END AS cnpj,
       coalesce(nullif(trim(translate(e.inscricao_estadual, '.-/', '')), ''), ' ') AS ie
FROM torva_fis.apuracao_icms a
JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
JOIN torva_fin.cep c ON replace(c.cep, '-', '') = replace(trim(e.cep), '-', '')
JOIN torva_fin.cidade ci ON ci.id_cidade = c.codigo_cidade
WHERE a.id_apuracao_icms = :id_apuracao_icms
