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
       CASE WHEN nullif(trim(e.fone), '') IS NOT NULL
            THEN lpad(translate(e.fone, '-.() ', ''), 10, '0') END AS fone,
       CASE WHEN nullif(trim(e.fax), '') IS NOT NULL
            THEN lpad(translate(e.fax, '-.() ', ''), 10, '0') END AS fax,
       e.e_mail AS email
FROM torva_fis.empresa e
WHERE e.codigo_empresa = :codigo_empresa
