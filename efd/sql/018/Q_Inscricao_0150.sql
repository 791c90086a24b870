-- The participants of 0150 before their registrations are chosen: the other party of the
-- period's entries (by the later of entry and issue date) and exits (not of model '65') of
-- registers C100, C500, D100 and D500 that are not cancelled, the suppliers of the assets with a
-- CIAP entry in the period, the entities of the participant list (key 13) and the bank agencies
-- whose CNPJ is a number of that list (not for 016). One row per participant code, the first
-- source in that order (then the lowest document) kept; ordered by code. A participant that is
-- no legal person is declared with the producer registration of its rural property; 015 looks
-- only at the property of the farmer's CNPJ, and only for the inputs.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
lista AS (
  SELECT DISTINCT coalesce(c.numero, torva.so_numero(c.caracter)::numeric) AS numero
  FROM torva.clausula_in c
  WHERE c.chave = 13 AND coalesce(c.numero, torva.so_numero(c.caracter)::numeric) IS NOT NULL
),
-- Each participant's first document of the month's lines (the entries before the exits, then the
-- lowest document) is chosen on the month's table alone; only those few are looked up in the
-- invoices and the entries, not each line of the month.
primeiros AS (
  SELECT DISTINCT ON (x.id_entidade) x.*
  FROM (
    SELECT 1 AS fonte, v.id_nota_fiscal, v.id_entidade, v.sequencial_nota_entrada, v.origem
    FROM pg_temp.efd_mes_participantes v
    WHERE v.tipo_documento = 0 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
      AND v.registro_efd IN ('C100', 'C500', 'D100', 'D500')
      AND v.cod_sit NOT IN ('02', '03', '04', '05')
      AND greatest(v.data_saida_entrada, v.data_emissao) BETWEEN :data_inicial AND :data_final
      AND v.id_entidade IS NOT NULL
    UNION ALL
    SELECT 2, v.id_nota_fiscal, v.id_entidade, NULL::bigint, v.origem
    FROM pg_temp.efd_mes_participantes v
    WHERE v.tipo_documento = 1 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
      AND v.registro_efd IN ('C100', 'C500', 'D100', 'D500')
      AND v.cod_sit NOT IN ('02', '03', '04', '05')
      AND v.data_emissao BETWEEN :data_inicial AND :data_final
      AND v.modelo IS DISTINCT FROM '65'
      AND v.id_entidade IS NOT NULL
  ) x
  ORDER BY x.id_entidade, x.fonte, x.id_nota_fiscal
),
documentos AS (
  SELECT p.fonte, p.id_nota_fiscal, p.id_entidade, nf.cnpj_cpf_dest AS documento_dest,
         CASE WHEN p.fonte = 2 THEN nf.inscricao_estadual_dest END AS ie_dest, ne.id_propriedade_rural,
         CASE WHEN p.fonte = 1 THEN 'E' ELSE 'S' END AS sentido, p.origem
  FROM primeiros p
  JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = p.id_nota_fiscal
  LEFT JOIN torva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = p.sequencial_nota_entrada
  UNION
  SELECT DISTINCT 3, nf.id_nota_fiscal, fo.id_entidade, NULL, NULL, NULL::bigint, 'B', nf.origem
  FROM torva_fis.bem b
  JOIN torva_mat.item_entrada ie ON ie.sequencial_item_entrada = b.sequencial_item_entrada
  JOIN torva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = ie.sequencial_nota_entrada
  JOIN torva_mat.fornecedor fo ON fo.codigo_fornecedor = ne.codigo_fornecedor
  LEFT JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
  WHERE b.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND (b.data_baixa IS NULL OR b.data_baixa >= :data_inicial)
    AND EXISTS (SELECT 1 FROM torva_fis.conta_corrente_ciap cc
                WHERE cc.id_bem = b.id_bem AND cc.data_referencia BETWEEN :data_inicial AND :data_final)
    AND fo.id_entidade IS NOT NULL
),
entidades AS (
  SELECT d.fonte, d.id_nota_fiscal AS ordem, d.id_entidade::text AS cod_part, d.id_entidade,
         en.nome, en.tipo_entidade AS tipo, en.uf, en.id_pais, en.cep, en.endereco, en.numero, en.bairro,
         translate(coalesce(nullif(trim(CASE WHEN d.fonte = 3 THEN NULL ELSE d.documento_dest END), ''), en.cpf_cnpj), '.-/ ', '') AS documento,
         CASE WHEN upper(trim(en.rg_inscricao)) = 'ISENTO' THEN ' '
              WHEN en.tipo_entidade = 'J' THEN translate(en.rg_inscricao, '.-/', '')
              /*PRODUTOR-016(I)*/
              ELSE coalesce((SELECT pr.inscricao_produtor
                             FROM torva_pec.pecuarista pe
                             JOIN torva_pec.propriedade_rural pr ON pr.cnpj_propriedade = pe.cnpj
                             WHERE pe.id_entidade = d.id_entidade
                               AND nullif(trim(pr.inscricao_produtor), '') IS NOT NULL
                             ORDER BY pr.id_propriedade_rural LIMIT 1),
                            (SELECT pr.inscricao_produtor FROM torva_pec.propriedade_rural pr
                             WHERE pr.id_propriedade_rural = d.id_propriedade_rural),
                            nullif(trim(d.ie_dest), ''), ' ')
              /*PRODUTOR-016(F)*/
              /*PRODUTOR-015(R)
              WHEN d.fonte = 1 THEN coalesce((SELECT pr.inscricao_produtor
                                              FROM torva_pec.pecuarista pe
                                              JOIN torva_pec.propriedade_rural pr ON pr.cnpj_propriedade = pe.cnpj
                                              WHERE pe.id_entidade = d.id_entidade
                                              ORDER BY pr.id_propriedade_rural LIMIT 1), ' ')
              ELSE ' '
              PRODUTOR-015(R)*/
         END AS ie,
         d.origem, d.sentido,
         (SELECT min(cl.codigo_cliente) FROM torva_fin.cliente cl WHERE cl.id_entidade = d.id_entidade)::text AS codigo_cliente
  -- Only the row each entity is declared by (the first source, then the lowest document) is looked
  -- up: once per participant, not once per document.
  FROM (SELECT DISTINCT ON (x.id_entidade) x.* FROM documentos x ORDER BY x.id_entidade, x.fonte, x.id_nota_fiscal) d
  JOIN torva_ven.entidade en ON en.id_entidade = d.id_entidade
  UNION ALL
  SELECT 4, 0, en.id_entidade::text, en.id_entidade, en.nome, en.tipo_entidade, en.uf, en.id_pais, en.cep,
         en.endereco, en.numero, en.bairro, translate(en.cpf_cnpj, '.-/ ', ''),
         CASE WHEN en.tipo_entidade <> 'J' OR upper(trim(en.rg_inscricao)) = 'ISENTO' THEN ' '
              ELSE translate(en.rg_inscricao, '.-/', '') END,
         'FE', 'L',
         (SELECT min(cl.codigo_cliente) FROM torva_fin.cliente cl WHERE cl.id_entidade = en.id_entidade)::text
  FROM lista l
  JOIN torva_ven.entidade en ON en.id_entidade = l.numero
),
participantes AS (
  SELECT x.fonte, x.ordem, x.cod_part, x.id_entidade,
         substr(trim(x.nome), 1, 100) AS nome,
         coalesce(lpad(nullif(trim(pa.codigo_bacen), ''), 5, '0'), '1058') AS cod_pais,
         CASE WHEN x.tipo = 'E' THEN ' '
              WHEN length(x.documento) = 14 OR (x.sentido = 'S' AND x.tipo = 'J') THEN x.documento
              WHEN x.sentido IN ('B', 'L') AND x.tipo = 'J' THEN x.documento
              ELSE ' ' END AS cnpj,
         CASE WHEN x.tipo = 'E' THEN ' '
              WHEN x.sentido IN ('B', 'L') AND x.tipo = 'F' THEN x.documento
              WHEN x.sentido IN ('E', 'S') AND length(x.documento) < 14 AND NOT (x.sentido = 'S' AND x.tipo = 'J') THEN x.documento
              ELSE ' ' END AS cpf,
         coalesce(nullif(translate(x.ie, '.-', ''), ''), ' ') AS ie,
         CASE WHEN x.tipo = 'E' THEN ' ' ELSE coalesce(lpad(ci.codigo_municipio_ibge::text, 7, '0'), ' ') END AS cod_mun,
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
  /*AGENCIAS-017(I)*/
  UNION ALL
  -- Bank agencies of the participant list, by their CNPJ (016 has none).
  SELECT 5, ag.sequencial_agencia, (torva.so_numero(ag.cnpj)::numeric)::text, ag.sequencial_agencia,
         substr(trim(ag.nome), 1, 100),
         coalesce(lpad(nullif(trim(pa.codigo_bacen), ''), 5, '0'), '1058'),
         CASE WHEN coalesce(lpad(nullif(trim(pa.codigo_bacen), ''), 5, '0'), '01058') = '01058' THEN torva.so_numero(ag.cnpj) ELSE ' ' END,
         ' ', ' ',
         CASE WHEN coalesce(lpad(nullif(trim(pa.codigo_bacen), ''), 5, '0'), '01058') = '01058'
              THEN coalesce(lpad(ci.codigo_municipio_ibge::text, 7, '0'), ' ') ELSE ' ' END,
         ' ', coalesce(torva_fis.efd_nome(ag.endereco), ' '), ' ', 'J', ' ', ci.uf, 'FE',
         coalesce(torva_fis.efd_nome(ag.bairro), ' '), torva.so_numero(ag.codigo_agencia)
  FROM torva_fin.agencia ag
  JOIN lista l ON lpad(l.numero::text, 14, '0') = torva.so_numero(ag.cnpj)
  LEFT JOIN torva_fis.pais pa ON pa.id_pais = ag.id_pais
  LEFT JOIN torva_fin.cep cp ON replace(cp.cep, '-', '') = replace(trim(ag.cep), '-', '')
  LEFT JOIN torva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
  /*AGENCIAS-017(F)*/
)
SELECT DISTINCT ON (length(p.cod_part), p.cod_part)
       p.cod_part, p.id_entidade, p.nome, p.cod_pais, p.cnpj, p.cpf, p.ie, p.cod_mun, p.suframa, p."END",
       p.num, p.tipo, p.compl, p.uf, p.origem, p.bairro, p.codigo_cliente
FROM participantes p
ORDER BY length(p.cod_part), p.cod_part, p.fonte, p.ordem
