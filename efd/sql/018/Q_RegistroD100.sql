-- D100: the transport documents of the registration group, one row per document: outputs by
-- issue date with their CT-e row, inputs by the later of entry and issue date; voided numbers
-- ('04', '05') have no line, cancelled ones ('02', '03') keep their identification only (016:
-- '04' and '05' too, and each voided CT-e number of the group is a '05' line of model 57). The
-- company's postal-code city is outer-joined (the run refuses a company without it). Ordered
-- by the written number as text. COD_INF is the document's 0450 code (its complementary
-- information). The id_nota_* columns bind the children by the model. 015 names the
-- municipalities of models 57, 63 and 67 alone.
WITH grupo AS (
  SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text)) AS codigo_empresa
), itens AS (
  SELECT s.id_nota_fiscal, 1 AS saida, 0::smallint AS emitente, s.cod_part, s.modelo, s.cod_sit, s.situacao_nfe,
         s.serie, s.documento, s.data_emissao, s.data_saida_entrada AS data_ap, s.valor_total, s.modalidade_frete,
         s.observacoes, s.codigo_empresa, s.codigo_municipio, ct.chave_acesso AS chave,
         ct.id_cidade_inicio_prestacao AS cidade_inicio, ct.id_cidade_fim_prestacao AS cidade_fim,
         NULL::bigint AS municipio_origem, NULL::bigint AS municipio_destino,
         s.valor_desconto, s.base_calculo_icms, s.valor_icms, s.valor_icms_isentas, s.cod_cta_item
  FROM pg_temp.efd_mes s
  LEFT JOIN torva_fis.cte ct ON ct.sequencial_nota_saida = s.sequencial_nota_saida
  WHERE s.tipo_documento = 1 AND s.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND s.registro_efd = 'D100'
    AND s.data_emissao BETWEEN :data_inicial AND :data_final
    /*SITUACOES-018(I)*/ AND s.cod_sit NOT IN ('04', '05') /*SITUACOES-018(F)*/
  UNION ALL
  SELECT n.id_nota_fiscal, 0, coalesce(n.emitente, 1)::smallint, n.cod_part, n.modelo, n.cod_sit, n.situacao_nfe,
         n.serie, n.documento, n.data_emissao, greatest(n.data_saida_entrada, n.data_emissao), n.valor_total,
         n.modalidade_frete, n.observacoes, n.codigo_empresa, n.codigo_municipio, n.chave_acesso, NULL, NULL,
         n.municipio_origem_frete, n.municipio_destino_frete,
         n.valor_desconto, n.base_calculo_icms, n.valor_icms, 0, n.cod_cta_item
  FROM pg_temp.efd_mes n
  WHERE n.tipo_documento = 0 AND n.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND n.registro_efd = 'D100'
    AND greatest(n.data_saida_entrada, n.data_emissao) BETWEEN :data_inicial AND :data_final
    /*SITUACOES-018(I)*/ AND n.cod_sit NOT IN ('04', '05') /*SITUACOES-018(F)*/
  /*INUTILIZADOS-016(R)
  UNION ALL
  SELECT NULL, 1, CAST(0 AS smallint), NULL, '57', '05', NULL, u.serie, CAST(u.numero AS text), NULL, NULL, NULL, NULL, NULL, g.codigo_empresa,
         NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL
  FROM grupo g
  CROSS JOIN LATERAL pkg_cte.ppl_inutilizacao_cte(g.codigo_empresa, ::data_inicial, ::data_final INUTILIZADOS-016(R)*//*QUARTO-ARGUMENTO-016(R), 1 QUARTO-ARGUMENTO-016(R)*//*INUTILIZADOS-016(R)) u
  INUTILIZADOS-016(R)*/
), empresas AS MATERIALIZED (
  -- The city of each company's postal code, once per company rather than once per document.
  SELECT em.codigo_empresa, ce.codigo_municipio_ibge
  FROM torva_fis.empresa em
  LEFT JOIN torva_fin.cep cp ON replace(cp.cep, '-', '') = replace(em.cep, '-', '')
  LEFT JOIN torva_fin.cidade ce ON ce.id_cidade = cp.codigo_cidade
  WHERE em.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
), documentos AS (
  SELECT id_nota_fiscal, saida, emitente, cod_part, trim(modelo) AS modelo, cod_sit, situacao_nfe, serie, documento,
         data_emissao, data_ap, valor_total, modalidade_frete, codigo_empresa, codigo_municipio, chave,
         cidade_inicio, cidade_fim, municipio_origem, municipio_destino,
         cod_sit IN ('02', '03', '04', '05') AS em_branco,
         coalesce(situacao_nfe, ' ') IN ('C', 'G') AS cancelado,
         max(nullif(trim(observacoes), '')) IS NOT NULL AS informacao,
         max(cod_cta_item) AS cod_cta,
         sum(coalesce(valor_desconto, 0)) AS desconto,
         sum(coalesce(base_calculo_icms, 0)) AS base,
         sum(coalesce(valor_icms, 0)) AS icms,
         sum(coalesce(valor_icms_isentas, 0)) AS isentas
  FROM itens
  GROUP BY id_nota_fiscal, saida, emitente, cod_part, modelo, cod_sit, situacao_nfe, serie, documento, data_emissao,
           data_ap, valor_total, modalidade_frete, codigo_empresa, codigo_municipio, chave, cidade_inicio,
           cidade_fim, municipio_origem, municipio_destino
)
SELECT 'D100' AS reg,
       CASE WHEN d.saida = 1 THEN '1' ELSE '0' END AS ind_oper,
       d.emitente AS ind_emit,
       CASE WHEN NOT d.em_branco THEN d.cod_part::text END AS cod_part,
       d.modelo AS cod_mod,
       d.cod_sit,
       substr(trim(d.serie), 1, 3) AS ser,
       NULL::text AS sub,
       substr(d.documento, 1, 9) AS num_doc,
       CASE WHEN d.modelo IN ('55', '57'/*CHAVE-018(I)*/, '67'/*CHAVE-018(F)*/)
                 AND ((d.saida = 1 AND (NOT d.cancelado OR d.modelo IN ('57'/*CHAVE-018(I)*/, '67'/*CHAVE-018(F)*/)))
                      OR (d.saida = 0 AND d.modelo IN ('57'/*CHAVE-018(I)*/, '67'/*CHAVE-018(F)*/) AND NOT d.cancelado))
            THEN nullif(trim(d.chave), '') END AS chv_cte,
       CASE WHEN NOT d.em_branco THEN torva_fis.efd_data(d.data_emissao) END AS dt_doc,
       CASE WHEN NOT d.em_branco THEN torva_fis.efd_data(d.data_ap) END AS dt_a_p,
       CASE WHEN NOT d.em_branco AND nullif(trim(d.chave), '') IS NOT NULL/*CHAVE-016(R) AND d.modelo IN ('55', '57') CHAVE-016(R)*/
            THEN '0' END AS tp_ct_e,
       NULL::text AS chv_cte_ref,
       CASE WHEN NOT d.em_branco THEN torva_fis.efd_valor(coalesce(d.valor_total, 0)) END AS vl_doc,
       CASE WHEN NOT d.em_branco THEN torva_fis.efd_valor(d.desconto) END AS vl_desc,
       CASE WHEN NOT d.em_branco THEN CASE d.modalidade_frete::text WHEN '0' THEN '1' WHEN '1' THEN '2' WHEN '2' THEN '0'
                                                                    ELSE d.modalidade_frete::text END END AS ind_frt,
       CASE WHEN NOT d.em_branco THEN torva_fis.efd_valor(coalesce(d.valor_total, 0)) END AS vl_serv,
       CASE WHEN NOT d.em_branco THEN torva_fis.efd_valor(d.base) END AS vl_bc_icms,
       CASE WHEN NOT d.em_branco THEN torva_fis.efd_valor(d.icms) END AS vl_icms,
       CASE WHEN NOT d.em_branco THEN torva_fis.efd_valor(d.isentas) END AS vl_nt,
       CASE WHEN NOT d.em_branco AND d.informacao THEN lpad(right(d.id_nota_fiscal::text, 6), 6, '0') END AS cod_inf,
       CASE WHEN NOT d.em_branco THEN d.cod_cta END AS cod_cta,
       CASE WHEN NOT d.em_branco AND (d.modelo IN ('57', '63', '67')/*MUNICIPIOS-018(I)*/ OR d.saida = 1/*MUNICIPIOS-018(F)*/)
            THEN lpad(CASE WHEN d.saida = 1 THEN coalesce(ci.codigo_municipio_ibge, ce.codigo_municipio_ibge)
                           ELSE d.municipio_origem END::text, 7, '0') END AS cod_mun_orig,
       CASE WHEN NOT d.em_branco AND (d.modelo IN ('57', '63', '67')/*MUNICIPIOS-018(I)*/ OR d.saida = 1/*MUNICIPIOS-018(F)*/)
            THEN lpad(CASE WHEN d.saida = 1 THEN coalesce(cf.codigo_municipio_ibge, d.codigo_municipio)
                           ELSE d.municipio_destino END::text, 7, '0') END AS cod_mun_dest,
       d.id_nota_fiscal AS id_nota_fiscal,
       CASE WHEN d.modelo IN ('07', '57') THEN d.id_nota_fiscal END AS id_nota_d110,
       CASE WHEN d.modelo IN ('08', '8B') THEN d.id_nota_fiscal END AS id_nota_d130,
       CASE WHEN d.modelo IN ('08', '8B', '09', '10', '11', '26', '27') THEN d.id_nota_fiscal END AS id_nota_d160,
       CASE WHEN d.modelo IN ('07', '08', '8B', '09', '10', '11', '26', '27', '57'/*D190-018(I)*/, '67'/*D190-018(F)*/) THEN d.id_nota_fiscal END AS id_nota_d190
FROM documentos d
LEFT JOIN empresas ce ON ce.codigo_empresa = d.codigo_empresa
LEFT JOIN torva_fin.cidade ci ON ci.id_cidade = d.cidade_inicio
LEFT JOIN torva_fin.cidade cf ON cf.id_cidade = d.cidade_fim
ORDER BY substr(d.documento, 1, 9), d.id_nota_fiscal
