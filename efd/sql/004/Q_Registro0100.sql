-- 0100: the accountant of the fiscal-year configuration covering the period, of the companies of
-- the run's list (a branch's head company when the list names branches). Also the exercise check
-- of the run: without such a configuration there is no row. The first configuration is written.
-- A listed company that is no branch (an affiliate, or one no FILIAL row names) stands for itself:
-- an affiliate keeps its own fiscal year.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
empresas AS (
  SELECT f.codigo_empresa, f.codigo_empresa_filial
  FROM torva_fis.filial f
  WHERE f.codigo_empresa_filial IN (SELECT codigo_empresa FROM lista) AND f.coligada = 0
  UNION
  SELECT e.codigo_empresa, e.codigo_empresa
  FROM torva_fis.empresa e
  WHERE e.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    AND NOT EXISTS (SELECT 1 FROM torva_fis.filial f WHERE f.codigo_empresa_filial = e.codigo_empresa AND f.coligada = 0)
)
SELECT '0100' AS reg,
       /*TEXTO-004(I)*/
       torva_fis.efd_nome(c.contador_nome) AS nome,
       /*TEXTO-004(F)*/
       /*TEXTO-002(R)
       c.contador_nome AS nome,
       TEXTO-002(R)*/
       trim(translate(c.contador_cpf, '-./ ', '')) AS cpf,
       substr(trim(translate(c.contador_crc, '-./ ', '')), 1, 15) AS crc,
       trim(translate(c.cnpj_escritorio_contabil, '-./ ', '')) AS cnpj,
       /*TEXTO-004(I)*/
       torva.retira_espacos(translate(c.cep_escritorio_contabil, '.-', '')) AS cep,
       torva_fis.efd_nome(c.end_escritorio_contabil) AS "END",
       torva.retira_espacos(c.num_escritorio_contabil) AS num,
       torva_fis.efd_nome(c.compl_escritorio_contabil) AS compl,
       torva_fis.efd_nome(c.bairro_escritorio_contabil) AS bairro,
       /*TEXTO-004(F)*/
       /*TEXTO-002(R)
       translate(c.cep_escritorio_contabil, '.-', '') AS cep,
       c.end_escritorio_contabil AS "END",
       c.num_escritorio_contabil AS num,
       c.compl_escritorio_contabil AS compl,
       c.bairro_escritorio_contabil AS bairro,
       TEXTO-002(R)*/
       trim(translate(c.fone_escritorio_contabil, '-() ', '')) AS fone,
       trim(translate(c.fax_escritorio_contabil, '-() ', '')) AS fax,
       /*TEXTO-004(I)*/
       torva.retira_espacos(c.email_escritorio_contabil) AS email,
       /*TEXTO-004(F)*/
       /*TEXTO-002(R)
       c.email_escritorio_contabil AS email,
       TEXTO-002(R)*/
       lpad(ci.codigo_municipio_ibge::text, 7, '0') AS cod_mun,
       c.codigo_empresa
FROM torva_fis.configuracao_exercicio c
JOIN empresas f ON f.codigo_empresa = c.codigo_empresa
LEFT JOIN torva_fin.cep cp ON replace(cp.cep, '-', '') = replace(trim(c.cep_escritorio_contabil), '-', '')
LEFT JOIN torva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
WHERE CAST(:data_inicial AS date) >= c.data_inicio
  AND CAST(:data_final AS date) <= c.data_final
ORDER BY c.id_configuracao_exercicio, f.codigo_empresa_filial
