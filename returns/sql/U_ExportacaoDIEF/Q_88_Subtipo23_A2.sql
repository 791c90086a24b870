-- Operations under tax substitution (88-23), inputs first: one row per written combination,
-- the documents' amounts summed over their CFOPs. A sale without a participant is a sale to an
-- unidentified consumer: the layout takes it with the participant's number in zeros, in the
-- company's state and municipality when the document names none; all such sales of a
-- combination go on one line.
SELECT natureza, tipo_operacao, operacao_st_dief, tipo_entidade, cpf_cnpj, uf, cod_municipio,
       sum(valor_contabil) AS valor_contabil, sum(valor_icms_st) AS valor_icms_st
  FROM (SELECT d.natureza,
               CASE WHEN d.tipo_natureza = 'DE' THEN 1 ELSE 2 END AS tipo_operacao,
               d.operacao_st_dief,
               CASE WHEN d.tipo_entidade = 'F' AND NOT c.consumidor THEN 'F' ELSE 'J' END AS tipo_entidade,
               CASE WHEN c.consumidor THEN '00000000000000' ELSE c.numero END AS cpf_cnpj,
               u.uf,
               CASE WHEN d.natureza = 1 THEN 0
                    WHEN u.uf IN ('PA', 'EX') THEN coalesce(d.codigo_gia, CASE WHEN c.consumidor THEN e.codigo_gia END, 0)
                    ELSE coalesce(e.codigo_gia, 0) END AS cod_municipio,
               d.valor_contabil,
               CASE WHEN d.operacao_st_dief = 1 OR (d.natureza = 1 AND d.tipo_natureza = 'FE' AND d.operacao_st_dief IN (2, 4))
                    THEN d.valor_icms_st_total ELSE 0 END AS valor_icms_st
          FROM documentos d
          LEFT JOIN (SELECT upper(em.uf) AS uf,
                            (SELECT ci.codigo_gia
                               FROM torva_fin.cep cp
                               JOIN torva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
                              WHERE replace(cp.cep, '-', '') = replace(em.cep, '-', '')
                              LIMIT 1) AS codigo_gia
                       FROM torva_fis.empresa em
                      WHERE em.codigo_empresa = :codigo_empresa) e ON true
         CROSS JOIN LATERAL (SELECT regexp_replace(coalesce(d.cpf_cnpj, ''), '[./ -]', '', 'g') AS numero) n
         CROSS JOIN LATERAL (SELECT n.numero, d.natureza = 2 AND n.numero = '' AS consumidor) c
         CROSS JOIN LATERAL (SELECT CASE WHEN c.consumidor AND coalesce(d.uf, '') = '' THEN coalesce(e.uf, '')
                                         ELSE upper(coalesce(d.uf, '')) END AS uf) u
         WHERE d.operacao_st_dief IS NOT NULL
           AND ((d.natureza = 1 AND d.tipo_natureza = 'DE' AND d.operacao_st_dief <> 2)
                OR (d.natureza = 1 AND d.tipo_natureza = 'FE')
                OR (d.natureza = 2 AND d.tipo_natureza = 'DE'))) o
 GROUP BY natureza, tipo_operacao, operacao_st_dief, tipo_entidade, cpf_cnpj, uf, cod_municipio
 ORDER BY natureza, tipo_operacao, operacao_st_dief, cpf_cnpj COLLATE "C", uf COLLATE "C", cod_municipio, tipo_entidade
