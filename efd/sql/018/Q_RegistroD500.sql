-- D500: the communication and telecommunication bills of the registration group, one row per
-- document: inputs by the later of entry and issue date, outputs by issue date (outputs of a
-- profile-B company left out); voided numbers ('04', '05') have no line, cancelled and
-- extemporaneous cancelled ones ('02', '03') keep their identification only. COD_INF is the
-- document's 0450 code (its complementary information).
WITH itens AS (
  SELECT n.id_nota_fiscal, n.tipo_documento, n.emitente, n.cod_part, n.modelo, n.cod_sit, n.situacao_nfe,
         n.serie, n.documento, n.data_emissao, n.data_saida_entrada, n.valor_total, n.observacoes, n.cod_cta_item,
         n.valor_desconto, n.base_calculo_icms, n.valor_icms, n.valor_pis, n.valor_cofins
  FROM pg_temp.efd_mes n
  WHERE n.tipo_documento = 0 AND n.codigo_empresa = ANY(ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))))
    AND n.registro_efd = 'D500'
    AND greatest(n.data_saida_entrada, n.data_emissao) BETWEEN :data_inicial AND :data_final
    /*SITUACOES-018(I)*/ AND n.cod_sit NOT IN ('04', '05') /*SITUACOES-018(F)*/
  UNION ALL
  SELECT s.id_nota_fiscal, s.tipo_documento, s.emitente, s.cod_part, s.modelo, s.cod_sit, s.situacao_nfe,
         s.serie, s.documento, s.data_emissao, s.data_saida_entrada, s.valor_total, s.observacoes, s.cod_cta_item,
         s.valor_desconto, s.base_calculo_icms, s.valor_icms, s.valor_pis, s.valor_cofins
  FROM pg_temp.efd_mes s
  WHERE s.tipo_documento = 1 AND s.codigo_empresa = ANY(ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))))
    AND s.registro_efd = 'D500'
    AND s.data_emissao BETWEEN :data_inicial AND :data_final
    /*SITUACOES-018(I)*/ AND s.cod_sit NOT IN ('04', '05') /*SITUACOES-018(F)*/
    AND coalesce(s.ind_perfil, ' ') <> 'B'
),
documentos AS (
  SELECT id_nota_fiscal, tipo_documento, emitente, cod_part, modelo, cod_sit, situacao_nfe, serie, documento,
         data_emissao, data_saida_entrada, valor_total,
         cod_sit IN ('02', '03') AS cancelado,
         max(nullif(trim(observacoes), '')) IS NOT NULL AS informacao,
         max(cod_cta_item) AS cod_cta,
         sum(trunc(coalesce(valor_desconto, 0), 2)) AS desconto,
         sum(trunc(coalesce(base_calculo_icms, 0), 2)) AS base,
         sum(trunc(coalesce(valor_icms, 0), 2)) AS icms,
         sum(trunc(coalesce(valor_pis, 0), 2)) AS pis,
         sum(trunc(coalesce(valor_cofins, 0), 2)) AS cofins
  FROM itens
  GROUP BY id_nota_fiscal, tipo_documento, emitente, cod_part, modelo, cod_sit, situacao_nfe, serie, documento,
           data_emissao, data_saida_entrada, valor_total
)
SELECT 'D500' AS reg,
       tipo_documento AS ind_oper,
       emitente AS ind_emit,
       CASE WHEN NOT cancelado THEN cod_part::text END AS cod_part,
       modelo AS cod_mod,
       cod_sit,
       substr(torva.retira_espacos(serie), 1, 3) AS ser,
       NULL::text AS sub,
       substr(documento, 1, 9) AS num_doc,
       torva_fis.efd_data(data_emissao) AS dt_doc,
       CASE WHEN NOT cancelado THEN torva_fis.efd_data(data_saida_entrada) END AS dt_a_p,
       CASE WHEN NOT cancelado THEN torva_fis.efd_valor(coalesce(valor_total, 0)) END AS vl_doc,
       CASE WHEN NOT cancelado THEN torva_fis.efd_valor(desconto) END AS vl_desc,
       CASE WHEN NOT cancelado THEN torva_fis.efd_valor(coalesce(valor_total, 0)) END AS vl_serv,
       CASE WHEN NOT cancelado THEN '0' END AS vl_serv_nt,
       CASE WHEN NOT cancelado THEN '0' END AS vl_terc,
       CASE WHEN NOT cancelado THEN '0' END AS vl_da,
       CASE WHEN NOT cancelado THEN torva_fis.efd_valor(base) END AS vl_bc_icms,
       CASE WHEN NOT cancelado THEN torva_fis.efd_valor(icms) END AS vl_icms,
       CASE WHEN NOT cancelado AND informacao THEN lpad(right(id_nota_fiscal::text, 6), 6, '0') END AS cod_inf,
       CASE WHEN NOT cancelado THEN torva_fis.efd_valor(pis) END AS vl_pis,
       CASE WHEN NOT cancelado THEN torva_fis.efd_valor(cofins) END AS vl_cofins,
       /*COD-CTA-018(I)*/cod_cta/*COD-CTA-018(F)*//*COD-CTA-011(R) ' ' AS cod_cta COD-CTA-011(R)*/,
       CASE WHEN coalesce(situacao_nfe, ' ') IN ('C', 'G') THEN NULL ELSE '1' END AS tp_assinante,
       id_nota_fiscal
FROM documentos
ORDER BY substr(documento, 1, 9), id_nota_fiscal
