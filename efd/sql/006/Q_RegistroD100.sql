-- D100 of layout 006: 013's form (the transport documents of the registration group, one row per
-- document; denied and voided documents keep their identification only; the municipalities of
-- models 57, 63 and 67; the id_nota_* columns bind the children by the model), where an output's
-- CT-e key is computed from its freight record and the voided CT-e numbers of the group come from
-- the materials schema's voided ranges of the period. 005 reads the documents' stored freight
-- indicator in the place of the freight mode and writes it as it stands.
WITH grupo AS (
  SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text)) AS codigo_empresa
), itens AS (
  SELECT s.id_nota_fiscal, 1 AS saida, 0::smallint AS emitente, s.cod_part, s.modelo, s.cod_sit, s.situacao_nfe,
         s.serie, s.documento, s.data_emissao, s.data_saida_entrada AS data_ap, s.valor_total,
         /*FRETE-006(I)*/s.modalidade_frete/*FRETE-006(F)*//*FRETE-005(R) s.identificador_frete AS modalidade_frete FRETE-005(R)*/,
         s.observacoes, s.codigo_empresa, s.codigo_municipio, fc.chave,
         NULL::bigint AS municipio_origem, NULL::bigint AS municipio_destino,
         s.valor_desconto, s.base_calculo_icms, s.valor_icms, s.valor_icms_isentas, s.cod_cta_item
  FROM pg_temp.efd_mes s
  LEFT JOIN LATERAL (SELECT torva_nfe.chave_acesso_cte(torva.codigo_uf_ibge(em.uf), f.data_emissao, s.codigo_empresa, 57,
                                                     f.serie, f.numero_ctrc, f.id_frete_ctrc) AS chave
                     FROM torva_pec.frete_ctrc f
                     JOIN torva_fis.empresa em ON em.codigo_empresa = s.codigo_empresa
                     WHERE f.sequencial_nota_saida_frete = s.sequencial_nota_saida
                     ORDER BY f.id_frete_ctrc
                     LIMIT 1) fc ON true
  WHERE s.tipo_documento = 1 AND s.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND s.registro_efd = 'D100'
    AND s.data_emissao BETWEEN :data_inicial AND :data_final
  UNION ALL
  SELECT n.id_nota_fiscal, 0, coalesce(n.emitente, 1)::smallint, n.cod_part, n.modelo, n.cod_sit, n.situacao_nfe,
         n.serie, n.documento, n.data_emissao, greatest(n.data_saida_entrada, n.data_emissao), n.valor_total,
         /*FRETE-006(I)*/n.modalidade_frete/*FRETE-006(F)*//*FRETE-005(R) n.identificador_frete FRETE-005(R)*/,
         n.observacoes, n.codigo_empresa, n.codigo_municipio, n.chave_acesso,
         n.municipio_origem_frete, n.municipio_destino_frete,
         n.valor_desconto, n.base_calculo_icms, n.valor_icms, 0, n.cod_cta_item
  FROM pg_temp.efd_mes n
  WHERE n.tipo_documento = 0 AND n.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND n.registro_efd = 'D100'
    AND greatest(n.data_saida_entrada, n.data_emissao) BETWEEN :data_inicial AND :data_final
  UNION ALL
  SELECT NULL, 1, CAST(0 AS smallint), NULL, '57', '05', NULL, u.serie, CAST(u.numero AS text), NULL, NULL, NULL, NULL, NULL, g.codigo_empresa,
         NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL
  FROM grupo g
  JOIN pkg_inutilizacao_cte.ppl_inutilizacao_cte(CAST(:data_inicial AS timestamp), CAST(:data_final AS timestamp)) u
    ON u.codigo_empresa = g.codigo_empresa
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
         municipio_origem, municipio_destino,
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
           data_ap, valor_total, modalidade_frete, codigo_empresa, codigo_municipio, chave,
           municipio_origem, municipio_destino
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
       CASE WHEN d.modelo IN ('55', '57')
                 AND ((d.saida = 1 AND (NOT d.cancelado OR d.modelo IN ('57')))
                      OR (d.saida = 0 AND d.modelo IN ('57') AND NOT d.cancelado))
            THEN nullif(trim(d.chave), '') END AS chv_cte,
       CASE WHEN NOT d.em_branco THEN torva_fis.efd_data(d.data_emissao) END AS dt_doc,
       CASE WHEN NOT d.em_branco THEN torva_fis.efd_data(d.data_ap) END AS dt_a_p,
       CASE WHEN NOT d.em_branco AND nullif(trim(d.chave), '') IS NOT NULL AND d.modelo IN ('55', '57') 
            THEN '0' END AS tp_ct_e,
       NULL::text AS chv_cte_ref,
       CASE WHEN NOT d.em_branco THEN torva_fis.efd_valor(coalesce(d.valor_total, 0)) END AS vl_doc,
       CASE WHEN NOT d.em_branco THEN torva_fis.efd_valor(d.desconto) END AS vl_desc,
       CASE WHEN NOT d.em_branco THEN /*FRETE-006(I)*/CASE d.modalidade_frete::text WHEN '0' THEN '1' WHEN '1' THEN '2' WHEN '2' THEN '0'
                                                                    ELSE /*FRETE-006(F)*/d.modalidade_frete::text/*FRETE-006(I)*/ END/*FRETE-006(F)*/ END AS ind_frt,
       CASE WHEN NOT d.em_branco THEN torva_fis.efd_valor(coalesce(d.valor_total, 0)) END AS vl_serv,
       CASE WHEN NOT d.em_branco THEN torva_fis.efd_valor(d.base) END AS vl_bc_icms,
       CASE WHEN NOT d.em_branco THEN torva_fis.efd_valor(d.icms) END AS vl_icms,
       CASE WHEN NOT d.em_branco THEN torva_fis.efd_valor(d.isentas) END AS vl_nt,
       CASE WHEN NOT d.em_branco AND d.informacao THEN lpad(right(d.id_nota_fiscal::text, 6), 6, '0') END AS cod_inf,
       /*COD-CTA-013(I)*/CASE WHEN NOT d.em_branco THEN d.cod_cta END/*COD-CTA-013(F)*//*COD-CTA-009(R) ' ' COD-CTA-009(R)*//*COD-CTA-011(R) NULL COD-CTA-011(R)*/ AS cod_cta,
       CASE WHEN NOT d.em_branco AND (d.modelo IN ('57', '63', '67'))
            THEN lpad(CASE WHEN d.saida = 1 THEN /*CEP-013(I)*/ce.codigo_municipio_ibge/*CEP-013(F)*//*CEP-011(R) NULL CEP-011(R)*/
                           ELSE d.municipio_origem END::text, 7, '0') END AS cod_mun_orig,
       CASE WHEN NOT d.em_branco AND (d.modelo IN ('57', '63', '67'))
            THEN lpad(CASE WHEN d.saida = 1 THEN d.codigo_municipio
                           ELSE d.municipio_destino END::text, 7, '0') END AS cod_mun_dest,
       d.id_nota_fiscal AS id_nota_fiscal,
       CASE WHEN d.modelo IN ('07'/*MODELO57-013(I)*/, '57'/*MODELO57-013(F)*/) THEN d.id_nota_fiscal END AS id_nota_d110,
       CASE WHEN d.modelo IN ('08', '8B') THEN d.id_nota_fiscal END AS id_nota_d130,
       CASE WHEN d.modelo IN ('08', '8B', '09', '10', '11', '26', '27') THEN d.id_nota_fiscal END AS id_nota_d160,
       CASE WHEN d.modelo IN ('07', '08', '8B', '09', '10', '11', '26', '27', '57') THEN d.id_nota_fiscal END AS id_nota_d190
FROM documentos d
-- 011 writes no municipalities and reads no postal code.
/*CEP-013(I)*/
LEFT JOIN empresas ce ON ce.codigo_empresa = d.codigo_empresa
/*CEP-013(F)*/
ORDER BY substr(d.documento, 1, 9), d.id_nota_fiscal
