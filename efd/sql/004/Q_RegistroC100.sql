-- C100: the goods invoices of the listed companies in the period (the run's month of notes)
-- whose category writes C100 in the book (entries by their booking date, exits by their issue
-- date), then 004's voided NF-e
-- numbers. A cancelled, voided or denied note (02 to 05) keeps only its identification and has
-- no children; a note of situation 08 keeps its issue date. An entry's ICMS is what its items
-- credit (C170 and C190 sum the same), not the tax shown on a header whose goods give no credit
-- (use and consumption, assets through CIAP). An exit's DT_E_S is the later of exit and issue
-- date, left empty when that falls after the period. The columns after the 29 written
-- ones bind the children: each holds the note's id only when that child applies to it.
WITH lista AS (
  SELECT ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))) AS empresas
), notas AS (
  -- The columns the lines are made of: every step below carries them.
  SELECT nf.id_nota_fiscal, nf.codigo_empresa, nf.tipo_documento, nf.emitente, nf.origem, nf.situacao, nf.finalidade_emissao,
         nf.serie, nf.numero_documento, nf.chave_acesso, nf.id_entidade_dest, nf.data_emissao, nf.data_saida_entrada,
         nf.forma_pagamento, nf.modalidade_frete, nf.valor_total, nf.total_produtos, nf.valor_desconto, nf.valor_frete,
         nf.despesas_acessorias, nf.base_calculo_icms, nf.valor_icms, nf.base_calculo_icms_st, nf.valor_icms_st,
         nf.valor_pis, nf.valor_cofins,
         mo.codigo AS modelo_categoria, false AS extemporaneo, pe.imprime_imposto_livros
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  LEFT JOIN torva_fis.modelo_documento_efd mo ON mo.id_modelo_documento_efd = ca.id_modelo_documento_efd
  LEFT JOIN torva_pec.parametros pe ON pe.codigo_empresa = nf.codigo_empresa
  WHERE nf.tipo_documento = 0 AND nf.efd_lancada
    AND ca.efd_registroc100 = 1 AND ca.livro_fiscal = 1
  UNION ALL
  SELECT nf.id_nota_fiscal, nf.codigo_empresa, nf.tipo_documento, nf.emitente, nf.origem, nf.situacao, nf.finalidade_emissao,
         nf.serie, nf.numero_documento, nf.chave_acesso, nf.id_entidade_dest, nf.data_emissao, nf.data_saida_entrada,
         nf.forma_pagamento, nf.modalidade_frete, nf.valor_total, nf.total_produtos, nf.valor_desconto, nf.valor_frete,
         nf.despesas_acessorias, nf.base_calculo_icms, nf.valor_icms, nf.base_calculo_icms_st, nf.valor_icms_st,
         nf.valor_pis, nf.valor_cofins,
         mo.codigo,
         /*SITUACAO08-004(I)*/ coalesce(ca.efd_registroc114, 0) = 1 /*SITUACAO08-004(F)*/
         /*SITUACAO08-003(R) false SITUACAO08-003(R)*/,
         NULL
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  LEFT JOIN torva_fis.modelo_documento_efd mo ON mo.id_modelo_documento_efd = ca.id_modelo_documento_efd
  WHERE nf.tipo_documento = 1 AND nf.efd_emitida
    AND ca.efd_registroc100 = 1 AND ca.livro_fiscal = 1
), itens_notas AS (
  -- The items' sums of every entry of the month (only an entry's fields read them), in one pass
  -- over its items.
  SELECT i.id_nota_fiscal, sum(i.total_item) AS soma_itens,
         bool_or(trunc(i.cfop) = 2101 AND i.cst_icms = 0) AS livre_2101,
         count(*) AS itens, sum(coalesce(i.base_calculo_icms, 0)) AS base_itens, sum(coalesce(i.valor_icms, 0)) AS icms_itens
  FROM pg_temp.efd_notas_mes nf
  JOIN pg_temp.efd_itens_mes i ON i.id_nota_fiscal = nf.id_nota_fiscal
  WHERE nf.tipo_documento = 0
  GROUP BY i.id_nota_fiscal
), ipi_notas AS (
  -- The IPI an entry credits and an exit debits, for the month's notes that have an IPI row.
  SELECT 0 AS tipo_documento, ne.id_nota_fiscal, sum(t.imposto_creditado) AS valor
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_mat.nota_entrada ne ON ne.id_nota_fiscal = nf.id_nota_fiscal
  JOIN torva_mat.tributacao_entrada t ON t.sequencial_nota_entrada = ne.sequencial_nota_entrada AND t.codigo_tipo_imposto = 2
  WHERE nf.tipo_documento = 0
  GROUP BY ne.id_nota_fiscal
  UNION ALL
  SELECT 1, ns.id_nota_fiscal, sum(t.imposto_debitado)
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_mat.nota_saida ns ON ns.id_nota_fiscal = nf.id_nota_fiscal
  JOIN torva_fis.tributacao_saida t ON t.sequencial_nota_saida = ns.sequencial_nota_saida AND t.codigo_tipo_imposto = 2
  WHERE nf.tipo_documento = 1
  GROUP BY ns.id_nota_fiscal
), linhas AS (
  SELECT n.*,
         torva_fis.efd_modelo(n.modelo_categoria, ARRAY['01', '1B', '04', '55'], '55') AS mod_efd,
         torva_fis.efd_situacao_nota(n.situacao, n.emitente, n.finalidade_emissao, n.extemporaneo) AS sit_efd,
         torva_fis.efd_data_lancamento(n.data_saida_entrada, n.data_emissao, CAST(:cod_ver AS text)) AS data_lancamento,
         it.soma_itens, it.livre_2101, coalesce(it.itens, 0) AS itens, it.base_itens, it.icms_itens, ipi.valor AS ipi
  FROM notas n
  LEFT JOIN itens_notas it ON it.id_nota_fiscal = n.id_nota_fiscal
  LEFT JOIN ipi_notas ipi ON ipi.id_nota_fiscal = n.id_nota_fiscal AND ipi.tipo_documento = n.tipo_documento
), documentos AS (
  SELECT l.*,
         l.sit_efd IN ('02', '03', '04', '05') AS cancelado,
         l.sit_efd = '08' AS extemporaneo_08,
         /*PECUARIA-004(I)*/
         (l.tipo_documento = 0 AND l.origem = 'FE' AND coalesce(l.livre_2101, false)
          AND coalesce(l.imprime_imposto_livros, 1) = 0) OR /*PECUARIA-004(F)*/
         coalesce(l.situacao, ' ') = 'C' AS sem_icms
  FROM linhas l
  OFFSET 0  -- once per note: merged into the query below, each column naming them would work them out again
)
SELECT 'C100' AS reg,
       d.tipo_documento AS ind_oper,
       d.emitente AS ind_emit,
       CASE WHEN NOT d.cancelado THEN d.id_entidade_dest::text END AS cod_part,
       d.mod_efd AS cod_mod,
       d.sit_efd AS cod_sit,
       /*SERIE-004(I)*/ substr(torva.retira_espacos(d.serie), 1, 3) /*SERIE-004(F)*/
       /*SERIE-002(R) substr(d.serie, 1, 3) SERIE-002(R)*/ AS ser,
       substr(d.numero_documento::text, 1, 9) AS num_doc,
       CASE WHEN NOT d.cancelado AND NOT d.extemporaneo_08 AND d.emitente = 0 AND d.mod_efd = '55' THEN d.chave_acesso END AS chv_nfe,
       CASE WHEN NOT d.cancelado THEN torva_fis.efd_data(d.data_emissao) END AS dt_doc,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN
         torva_fis.efd_data(CASE WHEN d.tipo_documento = 0 THEN d.data_lancamento
                                 WHEN greatest(d.data_saida_entrada, d.data_emissao) <= CAST(:data_final AS date)
                                   THEN greatest(d.data_saida_entrada, d.data_emissao) END) END AS dt_e_s,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN torva_fis.efd_valor(d.valor_total) END AS vl_doc,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN
         CASE d.forma_pagamento WHEN 0 THEN '0' WHEN 1 THEN '1' WHEN 2 THEN '9' END END AS ind_pgto,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN torva_fis.efd_valor(d.valor_desconto) END AS vl_desc,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN '0' END AS vl_abat_nt,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN torva_fis.efd_valor(
         CASE WHEN d.emitente = 0 AND d.mod_efd = '55' THEN 0
              WHEN d.tipo_documento = 0 AND d.origem IN ('FE', 'ES') AND d.soma_itens IS DISTINCT FROM d.valor_total
                THEN d.total_produtos
              ELSE d.valor_total END) END AS vl_merc,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN
         CASE d.modalidade_frete WHEN 0 THEN '1' WHEN 2 THEN '2' ELSE '9' END END AS ind_frt,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN torva_fis.efd_valor(d.valor_frete) END AS vl_frt,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN '0' END AS vl_seg,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN torva_fis.efd_valor(d.despesas_acessorias) END AS vl_out_da,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN
         torva_fis.efd_valor(CASE WHEN d.sem_icms THEN 0 WHEN d.tipo_documento = 0 AND d.itens > 0 THEN d.base_itens
                                  ELSE d.base_calculo_icms END) END AS vl_bc_icms,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN
         torva_fis.efd_valor(CASE WHEN d.sem_icms THEN 0 WHEN d.tipo_documento = 0 AND d.itens > 0 THEN d.icms_itens
                                  ELSE d.valor_icms END) END AS vl_icms,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN torva_fis.efd_valor(coalesce(d.base_calculo_icms_st, 0)) END AS vl_bc_icms_st,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN torva_fis.efd_valor(coalesce(d.valor_icms_st, 0)) END AS vl_icms_st,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN torva_fis.efd_valor(d.ipi) END AS vl_ipi,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN torva_fis.efd_valor(d.valor_pis) END AS vl_pis,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN torva_fis.efd_valor(d.valor_cofins) END AS vl_cofins,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN '0' END AS vl_pis_st,
       CASE WHEN NOT (d.cancelado OR d.extemporaneo_08) THEN '0' END AS vl_cofins_st,
       d.id_nota_fiscal AS id_nota_fiscal,
       CASE WHEN NOT d.cancelado AND d.mod_efd IN ('01', '1B', '04', '55')
                 /*C110-003(R) AND d.emitente = 1 C110-003(R)*/ THEN d.id_nota_fiscal END AS id_nota_c110,
       CASE WHEN NOT d.cancelado AND d.mod_efd = '01' THEN d.id_nota_fiscal END AS id_nota_modelo01,
       CASE WHEN NOT d.cancelado THEN d.id_nota_fiscal END AS id_nota_filhos,
       CASE WHEN NOT d.cancelado AND d.mod_efd IN ('01', '04') THEN d.id_nota_fiscal END AS id_nota_c160,
       CASE WHEN NOT d.cancelado AND (d.mod_efd IN ('01', '1B', '04') OR (d.mod_efd = '55' AND d.emitente = 1))
            THEN d.id_nota_fiscal END AS id_nota_c170,
       d.codigo_empresa AS codigo_empresa,
       0 AS inutilizada, NULL::integer AS numero_inutilizado
FROM documentos d
/*INUTILIZADAS-004(I)*/
UNION ALL
SELECT 'C100', 1, 0, NULL, '55', '05', i.serie, substr(i.numero::text, 1, 9),
       NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
       NULL, NULL, NULL, NULL, NULL, NULL, i.codigo_empresa, 1, i.numero
FROM lista l
JOIN pkg_inutilizacao_nfe.ppl_inutilizacao_nfe(CAST(:data_inicial AS timestamp), CAST(:data_final AS timestamp)) i
  ON i.codigo_empresa = ANY(l.empresas)
/*INUTILIZADAS-004(F)*/
ORDER BY inutilizada, id_nota_fiscal, codigo_empresa, ser, numero_inutilizado
