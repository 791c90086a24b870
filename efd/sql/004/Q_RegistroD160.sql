-- D160: the cargo of a freight exit of models 08, 8B, 09, 10, 11, 26 and 27 (its freight rows):
-- remitter and consignee with their registrations (a person's and an exempt one's blank) and
-- the municipalities of their postal codes; 003 and 002 take every registration as stored and
-- the freight row's collection and delivery cities. Not cancelled, of a category writing D160.
WITH docs AS (
  SELECT p.saida, p.ordem
  FROM unnest(CAST(:sequencial_nota_saida AS bigint[]), CAST(:cod_mod AS text[])) WITH ORDINALITY AS p(saida, cod_mod, ordem)
  WHERE p.cod_mod IN ('08', '8B', '09', '10', '11', '26', '27')
), cargas AS (
  SELECT d.ordem, fc.id_frete_ctrc, re.cpf_cnpj AS doc_rem, re.rg_inscricao AS ie_rem, re.tipo_entidade AS tipo_rem,
         de.cpf_cnpj AS doc_dest, de.rg_inscricao AS ie_dest, de.tipo_entidade AS tipo_dest,
         /*CEP-004(I)*/ cr.codigo_municipio_ibge AS mun_rem, cd.codigo_municipio_ibge AS mun_dest /*CEP-004(F)*/
         /*CEP-003(R) co.codigo_municipio_ibge AS mun_rem, en.codigo_municipio_ibge AS mun_dest CEP-003(R)*/
  FROM docs d
  JOIN torva_mat.nota_saida ns ON ns.sequencial_nota_saida = d.saida
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
  JOIN torva_pec.frete_ctrc fc ON fc.sequencial_nota_saida_frete = ns.sequencial_nota_saida
  JOIN torva_ven.entidade re ON re.id_entidade = fc.id_entidade_remetente
  JOIN torva_ven.entidade de ON de.id_entidade = fc.id_entidade_destinatario
  /*CEP-004(I)*/
  LEFT JOIN torva_fin.cep pr ON replace(pr.cep, '-', '') = replace(trim(re.cep), '-', '')
  LEFT JOIN torva_fin.cidade cr ON cr.id_cidade = pr.codigo_cidade
  LEFT JOIN torva_fin.cep pd ON replace(pd.cep, '-', '') = replace(trim(de.cep), '-', '')
  LEFT JOIN torva_fin.cidade cd ON cd.id_cidade = pd.codigo_cidade
  /*CEP-004(F)*/
  /*CEP-003(R)
  LEFT JOIN torva_fin.cidade co ON co.id_cidade = fc.id_cidade_coleta
  LEFT JOIN torva_fin.cidade en ON en.id_cidade = fc.id_cidade_entrega
  CEP-003(R)*/
  WHERE coalesce(ns.situacao, ' ') <> 'C' AND ca.efd_registrod160 = 1 AND ca.livro_fiscal = 1
), limpos AS (
  SELECT c.*,
         /*CEP-004(I)*/
         torva.retira_espacos(translate(c.doc_rem, '.-/', '')) AS cnpj_cpf_rem, torva.retira_espacos(translate(c.doc_dest, '.-/', '')) AS cnpj_cpf_dest,
         CASE WHEN c.tipo_rem = 'J' AND torva.retira_espacos(translate(c.ie_rem, '.-/', '')) <> 'ISENTO'
              THEN torva.retira_espacos(translate(c.ie_rem, '.-/', '')) END AS ie_rem_limpa,
         CASE WHEN c.tipo_dest = 'J' AND torva.retira_espacos(translate(c.ie_dest, '.-/', '')) <> 'ISENTO'
              THEN torva.retira_espacos(translate(c.ie_dest, '.-/', '')) END AS ie_dest_limpa
         /*CEP-004(F)*/
         /*CEP-003(R)
         translate(c.doc_rem, '.-/', '') AS cnpj_cpf_rem, translate(c.doc_dest, '.-/', '') AS cnpj_cpf_dest,
         translate(c.ie_rem, '.-/', '') AS ie_rem_limpa, translate(c.ie_dest, '.-/', '') AS ie_dest_limpa
         CEP-003(R)*/
  FROM cargas c
)
SELECT 'D160' AS reg, NULL AS despacho, l.cnpj_cpf_rem, l.ie_rem_limpa AS ie_rem, lpad(l.mun_rem::text, 7, '0') AS cod_mun_orig,
       l.cnpj_cpf_dest, l.ie_dest_limpa AS ie_dest, lpad(l.mun_dest::text, 7, '0') AS cod_mun_dest, l.ordem AS ordem_pai
FROM limpos l
ORDER BY l.ordem, l.id_frete_ctrc
