-- 0005: complementary data of the assessment's company. Trade name and address keep their inner
-- blanks (one each); CEP and phones are their digits.
SELECT '0005' AS reg,
       substr(torva_fis.efd_nome(e.nome_fantasia), 1, 60) AS fantasia,
       lpad(torva.so_numero(e.cep), 8, '0') AS cep,
       coalesce(substr(torva_fis.efd_nome(e.endereco), 1, 60), ' ') AS "END",
       coalesce(nullif(substr(trim(e.numero), 1, 10), ''), ' ') AS num,
       ' ' AS compl,
       substr(torva_fis.efd_nome(e.bairro), 1, 60) AS bairro,
       -- Every digit of the number (a mobile number has eleven), never one cut off.
       coalesce(nullif(substr(translate(e.fone, '-.() ', ''), 1, 11), ''), ' ') AS fone,
       coalesce(nullif(substr(translate(e.fax, '-.() ', ''), 1, 11), ''), ' ') AS fax,
       coalesce(nullif(trim(e.e_mail), ''), ' ') AS email
FROM torva_fis.apuracao_icms a
JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
WHERE a.id_apuracao_icms = :id_apuracao_icms
