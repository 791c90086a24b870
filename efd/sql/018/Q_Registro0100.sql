-- 0100: the accountant of the assessment and its accounting office. Also the exercise check of
-- the run: without a fiscal-year configuration of the company covering the period's start
-- there is no row. Names and addresses keep their inner blanks (one each); codes lose them.
-- EMAIL is the accountant's own (an entity of the accountant's CPF; 014: of any length of
-- number), else the office's. 006 takes the office's CNPJ whatever its type, a CPF not being one.
SELECT '0100' AS reg,
       substr(torva_fis.efd_nome(a.nome_contador), 1, 100) AS nome,
       lpad(translate(a.cpf_contador, '-./ ', ''), 11, '0') AS cpf,
       substr(translate(a.crc_contador, '-./ ', ''), 1, 15) AS crc,
       /*CNPJ-018(I)*/CASE WHEN o.tipo_entidade = 'J' THEN translate(o.cpf_cnpj, '-./ ', '') ELSE ' ' END/*CNPJ-018(F)*/
       /*CNPJ-006(R) CASE WHEN length(translate(o.cpf_cnpj, '-./ ', '')) = 14 THEN translate(o.cpf_cnpj, '-./ ', '') ELSE ' ' END CNPJ-006(R)*/ AS cnpj,
       substr(translate(o.cep, '.- ', ''), 1, 8) AS cep,
       substr(torva_fis.efd_nome(o.endereco), 1, 60) AS "END",
       substr(translate(o.numero, ' ', ''), 1, 10) AS num,
       ' ' AS compl,
       substr(torva_fis.efd_nome(o.bairro), 1, 60) AS bairro,
       substr(translate(o.fone, '-() ', ''), 1, 11) AS fone,
       ' ' AS fax,
       substr(translate(coalesce(nullif(trim(pc.e_mail), ''), /*EMAIL-018(I)*/o.e_mail/*EMAIL-018(F)*//*EMAIL-006(R) '' EMAIL-006(R)*/), ' ', ''), 1, 100) AS email,
       lpad(coalesce(co.codigo_municipio_ibge, ce.codigo_municipio_ibge)::text, 7, '0') AS cod_mun
FROM torva_fis.apuracao_icms a
JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
JOIN torva_fin.cep ec ON replace(ec.cep, '-', '') = replace(trim(e.cep), '-', '')
JOIN torva_fin.cidade ce ON ce.id_cidade = ec.codigo_cidade
JOIN LATERAL (SELECT x.id_configuracao_exercicio
              FROM torva_fis.configuracao_exercicio x
              WHERE x.codigo_empresa = a.codigo_empresa
                AND a.data_inicial BETWEEN x.data_inicio AND x.data_final
              ORDER BY x.id_configuracao_exercicio
              LIMIT 1) ex ON true
LEFT JOIN torva_ven.entidade o ON o.id_entidade = a.id_entidade_escritorio
LEFT JOIN torva_fin.cep oc ON replace(oc.cep, '-', '') = replace(trim(o.cep), '-', '')
LEFT JOIN torva_fin.cidade co ON co.id_cidade = oc.codigo_cidade
LEFT JOIN LATERAL (SELECT p.e_mail
                   FROM torva_ven.entidade p
                   WHERE /*CPF-018(I)*/ length(torva.so_numero(p.cpf_cnpj)) <= 11 AND /*CPF-018(F)*/
                         torva.so_numero(p.cpf_cnpj)::numeric = torva.so_numero(a.cpf_contador)::numeric
                   ORDER BY p.id_entidade
                   LIMIT 1) pc ON true
WHERE a.id_apuracao_icms = :id_apuracao_icms
