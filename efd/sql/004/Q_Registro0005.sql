-- 0005: complementary data of the launcher's company. Trade name and address keep one blank
-- between words (004; older layouts as stored); CEP and phones are their digits.
SELECT '0005' AS reg,
       /*NOME-004(I)*/
       torva_fis.efd_nome(e.nome_fantasia) AS fantasia,
       /*NOME-004(F)*/
       /*NOME-003(R)
       e.nome_fantasia AS fantasia,
       NOME-003(R)*/
       lpad(trim(replace(e.cep, '-', '')), 8, '0') AS cep,
       /*ENDERECO-004(I)*/
       torva_fis.efd_nome(e.endereco) AS "END",
       /*ENDERECO-004(F)*/
       /*ENDERECO-003(R)
       e.endereco AS "END",
       ENDERECO-003(R)*/
       e.numero AS num,
       NULL AS compl,
       e.bairro AS bairro,
       -- Filled with zeros to ten digits, never cut (a longer number keeps every digit); none: empty.
       CASE WHEN length(nullif(translate(e.fone, '-.() ', ''), '')) < 10 THEN lpad(translate(e.fone, '-.() ', ''), 10, '0')
            ELSE nullif(translate(e.fone, '-.() ', ''), '') END AS fone,
       CASE WHEN length(nullif(translate(e.fax, '-.() ', ''), '')) < 10 THEN lpad(translate(e.fax, '-.() ', ''), 10, '0')
            ELSE nullif(translate(e.fax, '-.() ', ''), '') END AS fax,
       e.e_mail AS email
FROM torva_fis.empresa e
WHERE e.codigo_empresa = :codigo_empresa
