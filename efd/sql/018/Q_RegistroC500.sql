-- C500: the service bills (electricity, water, gas, model 66) of the registration group in the
-- period: inputs by the later of entry and issue date, outputs by issue date; voided and denied
-- bills (016 keeps them) and bills without value left out, outputs of models 06, 28 and 29 only
-- for profile A (015: no outputs of profile B, and no fields after COD_CTA). Cancelled bills (02, 03) keep only their identification. COD_INF is the bill's own
-- code of 0450 (its complementary information), not the code of a book observation, which 0450 lacks.
WITH itens AS (
  SELECT n.id_nota_fiscal, n.tipo_documento, n.emitente, n.id_entidade, n.modelo, n.cod_sit, n.serie, n.documento,
         n.chave_acesso, n.data_emissao, n.data_saida_entrada, n.valor_total, n.observacoes, n.codigo_tipo_ligacao,
         n.codigo_grupo_tensao, NULL::integer AS codigo_municipio, n.valor_desconto, n.despesas_acessorias,
         n.base_calculo_icms, n.valor_icms, n.valor_pis, n.valor_cofins
  FROM pg_temp.efd_mes n
  WHERE n.tipo_documento = 0 AND n.codigo_empresa = ANY(ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))))
    AND greatest(n.data_saida_entrada, n.data_emissao) BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND n.registro_efd = 'C500' AND n.valor_total > 0 /*SITUACOES-017(I)*/ AND n.cod_sit NOT IN ('04', '05') /*SITUACOES-017(F)*/
  UNION ALL
  SELECT n.id_nota_fiscal, n.tipo_documento, n.emitente, n.id_entidade, n.modelo, n.cod_sit, n.serie, n.documento,
         n.chave_acesso, n.data_emissao, n.data_saida_entrada, n.valor_total, n.observacoes, n.codigo_tipo_ligacao,
         n.codigo_grupo_tensao, n.codigo_municipio, n.valor_desconto, n.despesas_acessorias,
         n.base_calculo_icms, n.valor_icms, n.valor_pis, n.valor_cofins
  FROM pg_temp.efd_mes n
  WHERE n.tipo_documento = 1 AND n.codigo_empresa = ANY(ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))))
    AND n.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND n.registro_efd = 'C500' AND n.valor_total > 0 /*SITUACOES-017(I)*/ AND n.cod_sit NOT IN ('04', '05') /*SITUACOES-017(F)*/
    /*PERFIL-016(I)*/ AND (trim(n.modelo) NOT IN ('06', '28', '29') OR n.ind_perfil = 'A') /*PERFIL-016(F)*/
    /*PERFIL-015(R) AND coalesce(n.ind_perfil, ' ') <> 'B' PERFIL-015(R)*/
), documentos AS (
  SELECT i.id_nota_fiscal, i.tipo_documento, i.emitente, i.id_entidade, trim(i.modelo) AS modelo, i.cod_sit,
         i.serie, i.documento, i.chave_acesso, i.data_emissao, i.data_saida_entrada, i.valor_total,
         nullif(trim(i.observacoes), '') IS NOT NULL AS tem_observacoes,
         i.codigo_tipo_ligacao, i.codigo_grupo_tensao, i.codigo_municipio,
         coalesce(sum(i.valor_desconto), 0) AS desconto, coalesce(sum(i.despesas_acessorias), 0) AS despesas,
         coalesce(sum(i.base_calculo_icms), 0) AS base_icms, coalesce(sum(i.valor_icms), 0) AS icms,
         coalesce(sum(i.valor_pis), 0) AS pis, coalesce(sum(i.valor_cofins), 0) AS cofins,
         i.cod_sit IN ('02', '03') AS cancelado
  FROM itens i
  GROUP BY i.id_nota_fiscal, i.tipo_documento, i.emitente, i.id_entidade, trim(i.modelo), i.cod_sit, i.serie,
           i.documento, i.chave_acesso, i.data_emissao, i.data_saida_entrada, i.valor_total, nullif(trim(i.observacoes), '') IS NOT NULL,
           i.codigo_tipo_ligacao, i.codigo_grupo_tensao, i.codigo_municipio
)
SELECT 'C500' AS reg,
       d.tipo_documento AS ind_oper,
       d.emitente AS ind_emit,
       CASE WHEN d.cancelado THEN ' ' ELSE d.id_entidade::text END AS cod_part,
       d.modelo AS cod_mod,
       d.cod_sit AS cod_sit,
       substr(d.serie, 1, 3) AS ser,
       ' ' AS sub,
       ' ' AS cod_cons,
       substr(d.documento, 1, 9) AS num_doc,
       torva_fis.efd_data(d.data_emissao) AS dt_doc,
       CASE WHEN d.cancelado THEN ' ' ELSE torva_fis.efd_data(greatest(d.data_saida_entrada, d.data_emissao)) END AS dt_e_s,
       CASE WHEN d.cancelado THEN ' ' ELSE torva_fis.efd_valor(d.valor_total) END AS vl_doc,
       CASE WHEN d.cancelado THEN ' ' ELSE torva_fis.efd_valor(d.desconto) END AS vl_desc,
       CASE WHEN d.cancelado THEN ' ' ELSE torva_fis.efd_valor(d.valor_total) END AS vl_forn,
       CASE WHEN d.cancelado THEN ' ' ELSE '0' END AS vl_serv_nt,
       CASE WHEN d.cancelado THEN ' ' ELSE '0' END AS vl_terc,
       CASE WHEN d.cancelado THEN ' ' ELSE torva_fis.efd_valor(d.despesas) END AS vl_da,
       CASE WHEN d.cancelado THEN ' ' ELSE torva_fis.efd_valor(d.base_icms) END AS vl_bc_icms,
       CASE WHEN d.cancelado THEN ' ' ELSE torva_fis.efd_valor(d.icms) END AS vl_icms,
       CASE WHEN d.cancelado THEN ' ' ELSE '0' END AS vl_bc_icms_st,
       CASE WHEN d.cancelado THEN ' ' ELSE '0' END AS vl_icms_st,
       CASE WHEN d.cancelado OR NOT d.tem_observacoes THEN ' ' ELSE lpad(right(d.id_nota_fiscal::text, 6), 6, '0') END AS cod_inf,
       CASE WHEN d.cancelado THEN ' ' ELSE torva_fis.efd_valor(d.pis) END AS vl_pis,
       CASE WHEN d.cancelado THEN ' ' ELSE torva_fis.efd_valor(d.cofins) END AS vl_cofins,
       /*LIGACAO-018(I)*/CASE WHEN d.codigo_tipo_ligacao > 0 THEN d.codigo_tipo_ligacao::text ELSE ' ' END AS tp_ligacao,
       CASE WHEN d.codigo_tipo_ligacao > 0 THEN lpad(d.codigo_grupo_tensao::text, 2, '0') ELSE ' ' END AS cod_grupo_tensao,/*LIGACAO-018(F)*/
       /*LIGACAO-009(R) ' ' AS tp_ligacao, ' ' AS cod_grupo_tensao, LIGACAO-009(R)*/
       CASE WHEN d.modelo = '66' THEN d.chave_acesso ELSE ' ' END AS chv_doce,
       CASE WHEN d.modelo = '66' THEN '1' ELSE ' ' END AS fin_doce,
       ' ' AS chv_doce_ref,
       /*DESTINATARIO-018(I)*/ CASE WHEN d.tipo_documento = 1 THEN '1' ELSE ' ' END /*DESTINATARIO-018(F)*/
       /*DESTINATARIO-017(R) ' ' DESTINATARIO-017(R)*/ AS ind_dest,
       /*DESTINATARIO-018(I)*/ CASE WHEN d.tipo_documento = 1 THEN d.codigo_municipio::text ELSE ' ' END /*DESTINATARIO-018(F)*/
       /*DESTINATARIO-017(R) ' ' DESTINATARIO-017(R)*/ AS cod_mun_dest,
       ' ' AS cod_cta,
       /*DOC-REF-016(I)*/
       ' ' AS cod_mod_doc_ref,
       ' ' AS hash_doc_ref,
       ' ' AS ser_doc_ref,
       ' ' AS num_doc_ref,
       ' ' AS mes_doc_ref,
       ' ' AS ener_injet,
       ' ' AS outras_ded,
       /*DOC-REF-016(F)*/
       d.id_nota_fiscal AS id_nota_fiscal
FROM documentos d
ORDER BY d.id_nota_fiscal
