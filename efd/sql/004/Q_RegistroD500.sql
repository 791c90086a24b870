-- D500: the communication bills (models 21 and 22) of the listed companies in the period whose
-- category writes D500 in the book: entries by their booking date, exits by their issue date
-- unless the company's profile is "B" (002: always "B"). A cancelled bill keeps only its
-- identification and (004) no subscriber type; a bill of situation 02 to 05 has no children.
WITH lista AS (
  SELECT ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))) AS empresas,
         /*PERFIL-004(I)*/
         (SELECT coalesce(nullif(trim(e.perfil_efd), ''), 'B') FROM torva_fis.empresa e
          WHERE e.codigo_empresa = CAST(:codigo_empresa AS integer)) AS perfil
         /*PERFIL-004(F)*/
         /*PERFIL-002(R) 'B' AS perfil PERFIL-002(R)*/
), notas AS (
  SELECT nf.*, mo.codigo AS modelo_categoria, ca.efd_registro0450 AS r0450
  FROM lista l
  JOIN torva_nfe.nota_fiscal nf ON nf.codigo_empresa = ANY(l.empresas) AND nf.tipo_documento = 0
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  LEFT JOIN torva_fis.modelo_documento_efd mo ON mo.id_modelo_documento_efd = ca.id_modelo_documento_efd
  WHERE torva_fis.efd_data_lancamento(nf.data_saida_entrada, nf.data_emissao, CAST(:cod_ver AS text))
          BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND (nf.data_saida_entrada BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date) OR nf.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))  -- the booking date is one of the two: through their indexes
    AND ca.efd_registrod500 = 1 AND ca.livro_fiscal = 1
  UNION ALL
  SELECT nf.*, mo.codigo, ca.efd_registro0450
  FROM lista l
  JOIN torva_nfe.nota_fiscal nf ON nf.codigo_empresa = ANY(l.empresas) AND nf.tipo_documento = 1
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  LEFT JOIN torva_fis.modelo_documento_efd mo ON mo.id_modelo_documento_efd = ca.id_modelo_documento_efd
  WHERE nf.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND ca.efd_registrod500 = 1 AND ca.livro_fiscal = 1 AND l.perfil <> 'B'
), contas AS (
  SELECT n.*, torva_fis.efd_situacao_nota(n.situacao, n.emitente, n.finalidade_emissao) AS sit_efd
  FROM notas n
)
SELECT 'D500' AS reg, c.tipo_documento AS ind_oper, c.emitente AS ind_emit,
       CASE WHEN c.sit_efd NOT IN ('02', '03') THEN c.id_entidade_dest::text END AS cod_part,
       torva_fis.efd_modelo(c.modelo_categoria, ARRAY['21', '22'], '22') AS cod_mod, c.sit_efd AS cod_sit,
       /*SERIE-004(I)*/ torva.retira_espacos(substr(c.serie, 1, 3)) /*SERIE-004(F)*/
       /*SERIE-003(R) substr(c.serie, 1, 3) SERIE-003(R)*/ AS ser,
       NULL AS sub, substr(c.numero_documento::text, 1, 9) AS num_doc, torva_fis.efd_data(c.data_emissao) AS dt_doc,
       CASE WHEN c.sit_efd NOT IN ('02', '03') THEN torva_fis.efd_data(c.data_saida_entrada) END AS dt_a_p,
       CASE WHEN c.sit_efd NOT IN ('02', '03') THEN torva_fis.efd_valor(c.valor_total) END AS vl_doc,
       CASE WHEN c.sit_efd NOT IN ('02', '03') THEN torva_fis.efd_valor(c.valor_desconto) END AS vl_desc,
       CASE WHEN c.sit_efd NOT IN ('02', '03') THEN torva_fis.efd_valor(c.valor_total) END AS vl_serv,
       CASE WHEN c.sit_efd NOT IN ('02', '03') THEN '0' END AS vl_serv_nt,
       CASE WHEN c.sit_efd NOT IN ('02', '03') THEN '0' END AS vl_terc,
       CASE WHEN c.sit_efd NOT IN ('02', '03') THEN '0' END AS vl_da,
       CASE WHEN c.sit_efd NOT IN ('02', '03') THEN torva_fis.efd_valor(c.base_calculo_icms) END AS vl_bc_icms,
       CASE WHEN c.sit_efd NOT IN ('02', '03') THEN torva_fis.efd_valor(c.valor_icms) END AS vl_icms,
       CASE WHEN c.sit_efd NOT IN ('02', '03')
                 /*TEXTO-004(I)*/ AND torva_fis.efd_tem_texto(c.inf_complementares) AND c.r0450 = 1 /*TEXTO-004(F)*/
                 /*TEXTO-003(R) AND nullif(trim(torva.tira_acento(c.informacoes_adicionais_fisco)), '') IS NOT NULL TEXTO-003(R)*/
            THEN torva_fis.efd_codigo_nota(c.id_nota_fiscal) END AS cod_inf,
       CASE WHEN c.sit_efd NOT IN ('02', '03') THEN torva_fis.efd_valor(c.valor_pis) END AS vl_pis,
       CASE WHEN c.sit_efd NOT IN ('02', '03') THEN torva_fis.efd_valor(c.valor_cofins) END AS vl_cofins,
       NULL AS cod_cta,
       /*ASSINANTE-004(I)*/ CASE WHEN coalesce(c.situacao, ' ') <> 'C' THEN '1' END /*ASSINANTE-004(F)*/
       /*ASSINANTE-003(R) '1' ASSINANTE-003(R)*/ AS tp_assinante,
       c.id_nota_fiscal AS id_nota_fiscal,
       CASE WHEN c.sit_efd NOT IN ('02', '03', '04', '05') THEN c.id_nota_fiscal END AS id_nota_filhos
FROM contas c
ORDER BY c.id_nota_fiscal
