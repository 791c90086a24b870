-- Operations under tax substitution (88-23), inputs first: one row per written combination,
-- the documents' amounts summed over their CFOPs.
SELECT natureza, tipo_operacao, operacao_st_dief, tipo_entidade, cpf_cnpj, uf, cod_municipio,
       sum(valor_contabil) AS valor_contabil, sum(valor_icms_st) AS valor_icms_st
  FROM (SELECT d.natureza,
               CASE WHEN d.tipo_natureza = 'DE' THEN 1 ELSE 2 END AS tipo_operacao,
               d.operacao_st_dief,
               CASE WHEN d.tipo_entidade = 'F' THEN 'F' ELSE 'J' END AS tipo_entidade,
               regexp_replace(coalesce(d.cpf_cnpj, ''), '[./ -]', '', 'g') AS cpf_cnpj,
               upper(coalesce(d.uf, '')) AS uf,
               CASE WHEN d.natureza = 1 THEN 0
                    WHEN upper(d.uf) IN ('PA', 'EX') THEN coalesce(d.codigo_gia, 0)
                    ELSE coalesce((SELECT ci.codigo_gia
                                     FROM torva_fis.empresa e
                                     JOIN torva_fin.cep cp ON replace(cp.cep, '-', '') = replace(e.cep, '-', '')
                                     JOIN torva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
                                    WHERE e.codigo_empresa = :codigo_empresa), 0) END AS cod_municipio,
               d.valor_contabil,
               CASE WHEN d.operacao_st_dief = 1 OR (d.natureza = 1 AND d.tipo_natureza = 'FE' AND d.operacao_st_dief IN (2, 4))
                    THEN d.valor_icms_st_total ELSE 0 END AS valor_icms_st
          FROM documentos d
         WHERE d.operacao_st_dief IS NOT NULL
           AND ((d.natureza = 1 AND d.tipo_natureza = 'DE' AND d.operacao_st_dief <> 2)
                OR (d.natureza = 1 AND d.tipo_natureza = 'FE')
                OR (d.natureza = 2 AND d.tipo_natureza = 'DE'))) o
 GROUP BY natureza, tipo_operacao, operacao_st_dief, tipo_entidade, cpf_cnpj, uf, cod_municipio
 ORDER BY natureza, tipo_operacao, operacao_st_dief, cpf_cnpj COLLATE "C", uf COLLATE "C", cod_municipio, tipo_entidade
