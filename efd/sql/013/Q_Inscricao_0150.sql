-- The participants of 0150 of layout 013 before their registrations are chosen: the other party
-- of the period's entries (by the later of entry and issue date) and exits (not of model '65') of
-- registers C100, C500, D100 and D500 that are not cancelled, the suppliers of the assets with a
-- CIAP entry in the period and the entities of the participant list (key 13). One row per
-- participant code, the first source in that order (then the lowest document) kept; ordered by
-- code. A participant that is no legal person is declared without a registration. 010 and 009 take the
-- CNPJ or CPF from the entity, by its type; 008 lists no participants of key 13; 006 takes the
-- assets' suppliers whatever the write-off, as its G125 to G140 name them, with a CIAP entry of
-- the month before or of the period (its G130 names those of the period). The documents are the
-- run's month's, its entities' first ones (pg_temp.efd_mes_participantes).
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
lista AS (
  SELECT DISTINCT coalesce(c.numero, torva.so_numero(c.caracter)::numeric) AS numero
  FROM torva.clausula_in c
  WHERE c.chave = 13 AND coalesce(c.numero, torva.so_numero(c.caracter)::numeric) IS NOT NULL
),
-- Each entity's lowest document of the month per source it is declared from (one hash group per
-- entity, not a sort of the month's lines); the assets' suppliers with each of their documents.
documentos AS (
  SELECT 1 AS fonte, min(v.id_nota_fiscal) AS id_nota_fiscal, v.id_entidade, 'E' AS sentido, CAST(NULL AS varchar) AS origem
  FROM pg_temp.efd_mes_participantes v
  WHERE v.tipo_documento = 0 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.registro_efd IN ('C100', 'C500', 'D100', 'D500')
    AND v.cod_sit NOT IN ('02', '03', '04', '05')
    AND greatest(v.data_saida_entrada, v.data_emissao) BETWEEN :data_inicial AND :data_final
    AND v.id_entidade IS NOT NULL
  GROUP BY v.id_entidade
  UNION ALL
  SELECT 2, min(v.id_nota_fiscal), v.id_entidade, 'S', NULL
  FROM pg_temp.efd_mes_participantes v
  WHERE v.tipo_documento = 1 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.registro_efd IN ('C100', 'C500', 'D100', 'D500')
    AND v.cod_sit NOT IN ('02', '03', '04', '05')
    AND v.data_emissao BETWEEN :data_inicial AND :data_final
    /*MODELO65-013(I)*/AND v.modelo IS DISTINCT FROM '65'/*MODELO65-013(F)*/
    AND v.id_entidade IS NOT NULL
  GROUP BY v.id_entidade
  UNION ALL
  SELECT DISTINCT 3, nf.id_nota_fiscal, fo.id_entidade, 'B', nf.origem
  FROM torva_fis.bem b
  JOIN torva_mat.item_entrada ie ON ie.sequencial_item_entrada = b.sequencial_item_entrada
  JOIN torva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = ie.sequencial_nota_entrada
  JOIN torva_mat.fornecedor fo ON fo.codigo_fornecedor = ne.codigo_fornecedor
  LEFT JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
  WHERE b.codigo_empresa IN (SELECT codigo_empresa FROM grupo)
    AND (b.data_baixa IS NULL OR /*BAIXA-013(I)*/b.data_baixa >= :data_inicial/*BAIXA-013(F)*/
         /*BAIXA-006(R) b.data_baixa IS NOT NULL BAIXA-006(R)*/)
    AND EXISTS (SELECT 1 FROM torva_fis.conta_corrente_ciap cc
                WHERE cc.id_bem = b.id_bem AND cc.data_referencia BETWEEN /*CIAP-013(I)*/:data_inicial AND :data_final/*CIAP-013(F)*/
                      /*CIAP-006(R) CAST(::data_inicial AS date) - interval '1 month' AND CAST(::data_final AS date) CIAP-006(R)*/)
    AND fo.id_entidade IS NOT NULL
),
-- Only the row each entity is declared by (the first source, then the lowest document), with the
-- recipient's document the invoice names and the document's origin (its lines all carry it):
-- read once per participant, not once per line.
declarados AS (
  SELECT d.fonte, d.id_nota_fiscal, d.id_entidade, d.sentido,
         CASE WHEN d.fonte IN (1, 2) THEN (SELECT v.origem FROM pg_temp.efd_mes v WHERE v.id_nota_fiscal = d.id_nota_fiscal LIMIT 1)
              ELSE d.origem END AS origem,
         CASE WHEN d.fonte IN (1, 2) THEN nf.cnpj_cpf_dest END AS documento_dest
  FROM (SELECT DISTINCT ON (x.id_entidade) x.* FROM documentos x ORDER BY x.id_entidade, x.fonte, x.id_nota_fiscal) d
  LEFT JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = d.id_nota_fiscal AND d.fonte IN (1, 2)
),
entidades AS (
  SELECT d.fonte, d.id_nota_fiscal AS ordem, d.id_entidade::text AS cod_part, d.id_entidade,
         en.nome, en.tipo_entidade AS tipo, en.uf, en.id_pais, en.cep, en.endereco, en.numero, en.bairro,
         translate(/*DOCUMENTO-013(I)*/coalesce(nullif(trim(CASE WHEN d.fonte = 3 THEN NULL ELSE d.documento_dest END), ''), en.cpf_cnpj)/*DOCUMENTO-013(F)*/
                   /*DOCUMENTO-010(R) en.cpf_cnpj DOCUMENTO-010(R)*/, '.-/ ', '') AS documento,
         CASE WHEN upper(trim(en.rg_inscricao)) = 'ISENTO' THEN ' '
              WHEN en.tipo_entidade = 'J' THEN translate(en.rg_inscricao, '.-/', '')
              ELSE ' '
         END AS ie,
         d.origem, d.sentido,
         (SELECT min(cl.codigo_cliente) FROM torva_fin.cliente cl WHERE cl.id_entidade = d.id_entidade)::text AS codigo_cliente
  FROM declarados d
  JOIN torva_ven.entidade en ON en.id_entidade = d.id_entidade
  /*LISTA-013(I)*/UNION ALL
  SELECT 4, 0, en.id_entidade::text, en.id_entidade, en.nome, en.tipo_entidade, en.uf, en.id_pais, en.cep,
         en.endereco, en.numero, en.bairro, translate(en.cpf_cnpj, '.-/ ', ''),
         CASE WHEN en.tipo_entidade <> 'J' OR upper(trim(en.rg_inscricao)) = 'ISENTO' THEN ' '
              ELSE translate(en.rg_inscricao, '.-/', '') END,
         'FE', 'L',
         (SELECT min(cl.codigo_cliente) FROM torva_fin.cliente cl WHERE cl.id_entidade = en.id_entidade)::text
  FROM lista l
  JOIN torva_ven.entidade en ON en.id_entidade = l.numero/*LISTA-013(F)*/
),
participantes AS (
  SELECT x.fonte, x.ordem, x.cod_part, x.id_entidade,
         substr(trim(x.nome), 1, 100) AS nome,
         coalesce(lpad(nullif(trim(pa.codigo_bacen), ''), 5, '0'), '1058') AS cod_pais,
         CASE WHEN x.tipo = 'E' THEN ' '
              /*TIPO-013(I)*/WHEN length(x.documento) = 14 OR (x.sentido = 'S' AND x.tipo = 'J') THEN x.documento
              WHEN x.sentido IN ('B', 'L') AND x.tipo = 'J' THEN x.documento/*TIPO-013(F)*/
              /*TIPO-010(R) WHEN x.tipo = 'J' THEN x.documento TIPO-010(R)*/
              ELSE ' ' END AS cnpj,
         CASE WHEN x.tipo = 'E' THEN ' '
              /*TIPO-013(I)*/WHEN x.sentido IN ('B', 'L') AND x.tipo = 'F' THEN x.documento
              WHEN x.sentido IN ('E', 'S') AND length(x.documento) < 14 AND NOT (x.sentido = 'S' AND x.tipo = 'J') THEN x.documento/*TIPO-013(F)*/
              /*TIPO-010(R) WHEN x.tipo = 'F' THEN x.documento TIPO-010(R)*/
              ELSE ' ' END AS cpf,
         coalesce(nullif(translate(x.ie, '.-', ''), ''), ' ') AS ie,
         /*ESTRANGEIRO-013(I)*/CASE WHEN x.tipo = 'E' THEN ' ' ELSE /*ESTRANGEIRO-013(F)*/coalesce(lpad(ci.codigo_municipio_ibge::text, 7, '0'), ' ')/*ESTRANGEIRO-013(I)*/ END/*ESTRANGEIRO-013(F)*/ AS cod_mun,
         ' ' AS suframa,
         coalesce(torva_fis.efd_nome(x.endereco), ' ') AS "END",
         coalesce(nullif(substr(trim(x.numero), 1, 10), ''), ' ') AS num,
         x.tipo, ' ' AS compl, x.uf, x.origem,
         coalesce(torva_fis.efd_nome(x.bairro), ' ') AS bairro,
         x.codigo_cliente
  FROM entidades x
  LEFT JOIN torva_fis.pais pa ON pa.id_pais = x.id_pais
  LEFT JOIN torva_fin.cep cp ON replace(cp.cep, '-', '') = replace(trim(x.cep), '-', '')
  LEFT JOIN torva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
)
SELECT DISTINCT ON (length(p.cod_part), p.cod_part)
       p.cod_part, p.id_entidade, p.nome, p.cod_pais, p.cnpj, p.cpf, p.ie, p.cod_mun, p.suframa, p."END",
       p.num, p.tipo, p.compl, p.uf, p.origem, p.bairro, p.codigo_cliente
FROM participantes p
ORDER BY length(p.cod_part), p.cod_part, p.fonte, p.ordem
