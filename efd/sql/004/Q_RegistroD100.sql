-- D100: the transport documents of the listed companies in the period whose category writes
-- D100 in the book: exits by their issue date, entries by their book date, then 004's voided
-- CT-e numbers. A document of situation 02 to 05 keeps only its identification and has no
-- children; the sequences after the 23 written columns bind them, with the model that chooses
-- which. 004 and 003 key a model-57 exit by its freight row (a CT-e key belongs to no other
-- model); 002 writes no key.
WITH lista AS (
  SELECT ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))) AS empresas
), documentos AS (
  SELECT '1' AS ind_oper,
         /*EMITENTE-004(I)*/ 0 /*EMITENTE-004(F)*/ /*EMITENTE-003(R) 0 EMITENTE-003(R)*/ AS ind_emit,
         cl.id_entidade AS cod_part,
         torva_fis.efd_modelo(mo.codigo, ARRAY['07', '08', '8B', '09', '10', '11', '26', '27', '57'], '08') AS cod_mod,
         CASE WHEN ns.situacao = 'C' THEN '02' WHEN ns.situacao = 'G' THEN '04' WHEN ca.nota_complemento = 1 THEN '06'
              ELSE '00' END AS cod_sit,
         ns.serie, ns.nota_saida::text AS numero, ns.data_emissao AS dt_doc, ns.data_saida AS dt_a_p,
         ns.valor_total AS vl_doc, ns.desconto_valor AS vl_desc, tr.base AS vl_bc_icms, tr.icms AS vl_icms, tr.nt AS vl_nt,
         ns.sequencial_nota_saida, NULL::bigint AS sequencial_nota_entrada,
         CASE WHEN trim(mo.codigo) = '57' AND coalesce(ns.situacao, ' ') NOT IN ('C', 'G')
              THEN torva_nfe.chave_acesso_cte(torva.codigo_uf_ibge(em.uf), fc.data_emissao, ns.codigo_empresa, 57, fc.serie,
                                              fc.numero_ctrc, fc.id_frete_ctrc)
              END AS chv_cte,
         0 AS inutilizado
  FROM lista l
  JOIN torva_mat.nota_saida ns ON ns.codigo_empresa = ANY(l.empresas)
  JOIN torva_fin.cliente cl ON cl.codigo_cliente = ns.codigo_cliente
  JOIN torva_fis.empresa em ON em.codigo_empresa = ns.codigo_empresa
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
  LEFT JOIN torva_fis.modelo_documento_efd mo ON mo.id_modelo_documento_efd = ca.id_modelo_documento_efd
  LEFT JOIN LATERAL (SELECT f.* FROM torva_pec.frete_ctrc f WHERE f.sequencial_nota_saida_frete = ns.sequencial_nota_saida
                     ORDER BY f.id_frete_ctrc LIMIT 1) fc ON true
  -- The document's ICMS rows read once: the base, the tax and the base of the rows that are not
  -- taxed in full.
  LEFT JOIN LATERAL (SELECT sum(t.base_calculo) AS base, sum(t.imposto_debitado) AS icms,
                            sum(t.base_calculo) FILTER (WHERE coalesce(t.codigo_tipo_tributacao, 0) <> 1) AS nt
                     FROM torva_fis.tributacao_saida t
                     WHERE t.sequencial_nota_saida = ns.sequencial_nota_saida AND t.codigo_tipo_imposto = 1) tr ON true
  WHERE ns.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND ca.efd_registrod100 = 1 AND ca.livro_fiscal = 1
  UNION ALL
  SELECT '0', /*EMITENTE-004(I)*/ coalesce(nf.emitente, 1) /*EMITENTE-004(F)*/ /*EMITENTE-003(R) 1 EMITENTE-003(R)*/,
         fo.id_entidade,
         torva_fis.efd_modelo(mo.codigo, ARRAY['07', '08', '8B', '09', '10', '11', '26', '27', '57'], '08'),
         CASE WHEN ne.situacao = 'C' THEN '02' WHEN ne.situacao = 'G' THEN '04' WHEN ca.nota_complemento = 1 THEN '06'
              ELSE '00' END,
         ne.serie, ne.nota_entrada::text, ne.data_emissao, torva_fis.efd_data_lancamento(ne.data_entrada, ne.data_emissao, '003'),
         ne.valor_total, ne.descontos, tr.base, tr.icms, tr.nt,
         NULL, ne.sequencial_nota_entrada, NULL, 0
  FROM lista l
  JOIN torva_mat.nota_entrada ne ON ne.codigo_empresa = ANY(l.empresas)
  JOIN torva_mat.fornecedor fo ON fo.codigo_fornecedor = ne.codigo_fornecedor
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
  LEFT JOIN torva_fis.modelo_documento_efd mo ON mo.id_modelo_documento_efd = ca.id_modelo_documento_efd
  /*EMITENTE-004(I)*/ LEFT JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal /*EMITENTE-004(F)*/
  LEFT JOIN LATERAL (SELECT sum(t.base_calculo) AS base, sum(t.imposto_creditado) AS icms,
                            sum(t.base_calculo) FILTER (WHERE coalesce(t.codigo_tipo_tributacao, 0) <> 1) AS nt
                     FROM torva_mat.tributacao_entrada t
                     WHERE t.sequencial_nota_entrada = ne.sequencial_nota_entrada AND t.codigo_tipo_imposto = 1) tr ON true
  WHERE ne.data_livro BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND ca.efd_registrod100 = 1 AND ca.livro_fiscal = 1
  /*INUTILIZADAS-004(I)*/
  UNION ALL
  SELECT '1', 0, NULL, '57', '05', i.serie, i.numero::text, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1
  FROM lista l
  JOIN pkg_inutilizacao_cte.ppl_inutilizacao_cte(CAST(:data_inicial AS timestamp), CAST(:data_final AS timestamp)) i
    ON i.codigo_empresa = ANY(l.empresas)
  /*INUTILIZADAS-004(F)*/
), linhas AS (
  SELECT d.*, d.cod_sit IN ('02', '03', '04', '05') AS cancelado FROM documentos d
)
SELECT 'D100' AS reg, l.ind_oper, l.ind_emit, CASE WHEN NOT l.cancelado THEN l.cod_part::text END AS cod_part,
       l.cod_mod, l.cod_sit, substr(trim(l.serie), 1, 3) AS ser, NULL AS sub, substr(l.numero::text, 1, 9) AS num_doc,
       /*CHV-004(I)*/ l.chv_cte /*CHV-004(F)*/ /*CHV-002(R) NULL CHV-002(R)*/ AS chv_cte,
       CASE WHEN NOT l.cancelado THEN torva_fis.efd_data(l.dt_doc) END AS dt_doc,
       CASE WHEN NOT l.cancelado THEN torva_fis.efd_data(l.dt_a_p) END AS dt_a_p,
       CASE WHEN /*CHAVE-004(I)*/ NOT l.cancelado AND /*CHAVE-004(F)*/ l.chv_cte IS NOT NULL
                 /*CHV-002(R) AND false CHV-002(R)*/ THEN '0' END AS tp_cte,
       NULL AS chv_cte_ref,
       CASE WHEN NOT l.cancelado THEN torva_fis.efd_valor(l.vl_doc) END AS vl_doc,
       CASE WHEN NOT l.cancelado THEN torva_fis.efd_valor(l.vl_desc) END AS vl_desc,
       CASE WHEN NOT l.cancelado THEN '9' END AS ind_frt,
       CASE WHEN NOT l.cancelado THEN torva_fis.efd_valor(l.vl_doc) END AS vl_serv,
       CASE WHEN NOT l.cancelado THEN torva_fis.efd_valor(l.vl_bc_icms) END AS vl_bc_icms,
       CASE WHEN NOT l.cancelado THEN torva_fis.efd_valor(l.vl_icms) END AS vl_icms,
       CASE WHEN NOT l.cancelado THEN torva_fis.efd_valor(l.vl_nt) END AS vl_nt,
       NULL AS cod_inf, NULL AS cod_cta,
       CASE WHEN NOT l.cancelado THEN coalesce(l.sequencial_nota_saida, 0) END AS sequencial_nota_saida,
       CASE WHEN NOT l.cancelado THEN coalesce(l.sequencial_nota_entrada, 0) END AS sequencial_nota_entrada,
       l.inutilizado
FROM linhas l
ORDER BY l.inutilizado, l.ind_oper DESC, l.sequencial_nota_saida, l.sequencial_nota_entrada, ser, num_doc
