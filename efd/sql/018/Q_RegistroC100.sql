-- C100: one line per goods invoice of the registration group in the period (inputs by their
-- entry date, outputs by their issue date), voided and denied ones left out. Cancelled
-- documents (02, 03) keep only their identification. 016 writes the voided and denied ones too,
-- blanked as the cancelled, and each voided NF-e and NFC-e number of the group's ranges as a
-- voided line of its own, after the documents: an NF-e number's operation is its voiding's, else
-- an input for the company's raw-material and output-return series (0), an output for any other
-- (1). 007 writes the NF-e numbers alone, each as an output. 012 and 009 blank the documents of situation 08
-- from DT_E_S on as the cancelled ones; 010 and 009 map the freight mode of the guides of 2015 and 2016 (0 to 1, 1
-- to 2, 2 to 0); 008 leaves a consumer invoice's ICMS base and amount empty; 005 reads the
-- documents' stored payment and freight indicators in the place of the payment form and the
-- freight mode, and writes them as they stand. The columns after
-- the 29 written ones
-- bind the children: each holds the document id only when that child group applies to it.
-- The documents come from the run's month of the invoice views (pg_temp.efd_mes), which block 0
-- reads too.
WITH empresa AS (
  SELECT e.uf FROM torva_fis.empresa e WHERE e.codigo_empresa = CAST(:codigo_empresa AS integer)
), itens AS (
  -- The values of the lines, which the document sums; all that the document itself holds is the
  -- same on each of its lines, and is read below from one of them.
  SELECT n.id_nota_fiscal, trim(n.modelo) AS modelo, n.valor_desconto, n.total_item, n.valor_frete,
         n.despesas_acessorias, n.base_calculo_icms, n.valor_icms, n.base_calculo_icms_st, n.valor_icms_st,
         n.vlr_ipi_item, round(n.valor_pis, 2) AS valor_pis, round(n.valor_cofins, 2) AS valor_cofins,
         n.valor_combate_pobreza_total AS valor_fcp, n.valor_contabil,
         (n.cst_icms = 90 AND n.possui_regime_especial = 1 AND n.valor_desoneracao_icms > 0) AS desonerado
  FROM pg_temp.efd_mes n
  WHERE n.tipo_documento = 0
    AND n.codigo_empresa = ANY(ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))))
    AND n.data_saida_entrada BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND n.registro_efd = 'C100'
    /*SITUACOES-017(I)*/ AND n.cod_sit NOT IN ('04', '05') /*SITUACOES-017(F)*/
  UNION ALL
  SELECT n.id_nota_fiscal, trim(n.modelo), n.valor_desconto, n.total_item, n.valor_frete,
         n.despesas_acessorias, n.base_calculo_icms, n.valor_icms, n.base_calculo_icms_st, n.valor_icms_st,
         n.vlr_ipi_item, n.valor_pis, n.valor_cofins, n.vlr_combate_pobreza_tot, n.valor_contabil, false
  FROM pg_temp.efd_mes n
  WHERE n.tipo_documento = 1
    AND n.codigo_empresa = ANY(ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))))
    AND n.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND n.registro_efd = 'C100'
    /*SITUACOES-017(I)*/ AND n.cod_sit NOT IN ('04', '05') /*SITUACOES-017(F)*/
), somas AS (
  -- One row per document of its lines' sums and of whether any of its items is desonerated.
  -- The model is a key too: a condition on the register's model (the carriers' documents) then
  -- reaches the month's lines below the grouping.
  SELECT i.id_nota_fiscal, i.modelo,
         bool_or(i.desonerado) AS desonerado,
         sum(i.valor_contabil) AS contabil,
         coalesce(sum(i.valor_desconto), 0) AS desconto,
         coalesce(sum(i.total_item), 0) AS soma_itens,
         coalesce(sum(i.valor_frete), 0) AS frete,
         coalesce(sum(i.despesas_acessorias), 0) AS despesas,
         coalesce(sum(i.base_calculo_icms), 0) AS base_icms,
         coalesce(sum(i.valor_icms), 0) AS icms,
         coalesce(sum(i.base_calculo_icms_st), 0) AS base_st,
         coalesce(sum(i.valor_icms_st), 0) AS icms_st,
         coalesce(sum(i.vlr_ipi_item), 0) AS ipi,
         coalesce(sum(i.valor_pis), 0) AS pis,
         coalesce(sum(i.valor_cofins), 0) AS cofins,
         coalesce(sum(i.valor_fcp), 0) AS fcp,
         CASE WHEN i.modelo IN ('01', '1B', '04', '55'/*COD-MOD-018(I)*/, '65'/*COD-MOD-018(F)*/) THEN i.modelo ELSE '55' END AS cod_mod
  FROM itens i
  GROUP BY i.id_nota_fiscal, i.modelo
), documentos AS (
  -- The document's own columns from one of its lines (through the document's index), read once
  -- per document rather than carried by each of its lines through the grouping: a document whose
  -- items differ in the desoneration test takes the sum of its accounting values as its total
  -- (016: always the document's total). The model's code (above) and the situation's tests are
  -- made once per document, rather than again at each field that reads them (the line's LIMIT
  -- keeps them the lookup's own columns); of the observations only whether there are any.
  SELECT s.*, d.*,
         /*TOTAL-017(I)*/ CASE WHEN s.desonerado THEN s.contabil ELSE /*TOTAL-017(F)*/
         d.valor_total /*TOTAL-017(I)*/ END /*TOTAL-017(F)*/ AS total
  FROM somas s
  CROSS JOIN LATERAL (
    SELECT n.tipo_documento, n.emitente, n.id_entidade, n.cod_sit,
           substr(torva.retira_espacos(n.serie), 1, 3) AS serie, substr(n.documento, 1, 9) AS documento,
           n.chave_acesso, n.data_emissao, n.data_saida_entrada,
           /*INDICADORES-018(I)*/n.forma_pagamento, n.modalidade_frete,/*INDICADORES-018(F)*/
           /*INDICADORES-005(R) n.ind_pgto AS forma_pagamento, n.identificador_frete AS modalidade_frete, INDICADORES-005(R)*/
           n.origem, n.total_produtos, n.uf, n.observacoes <> '' AS observado, n.valor_total,
           coalesce(n.gerarregistroitem, 0) AS gerarregistroitem,
           n.cod_sit IN ('02', '03', '04', '05') AS cancelado,
           n.cod_sit IN ('02', '03', '04', '05'/*SITUACAO08-012(R), '08' SITUACAO08-012(R)*/) AS vazio
    FROM pg_temp.efd_mes n
    WHERE n.id_nota_fiscal = s.id_nota_fiscal
    LIMIT 1) d
)
SELECT 'C100' AS reg,
       l.tipo_documento AS ind_oper,
       l.emitente AS ind_emit,
       CASE WHEN l.cancelado OR l.cod_mod = '65' THEN ' ' ELSE l.id_entidade::text END AS cod_part,
       l.cod_mod AS cod_mod,
       l.cod_sit AS cod_sit,
       l.serie AS ser,
       l.documento AS num_doc,
       CASE WHEN l.cod_mod IN ('55', '65') AND (CAST(:data_inicial AS date) >= DATE '2012-04-01' OR l.emitente = 0)
            THEN l.chave_acesso ELSE ' ' END AS chv_nfe,
       CASE WHEN l.cancelado THEN ' ' ELSE torva_fis.efd_data(l.data_emissao) END AS dt_doc,
       CASE WHEN l.vazio THEN ' '
            WHEN l.tipo_documento = 1 THEN torva_fis.efd_data(l.data_emissao)
            ELSE torva_fis.efd_data(greatest(l.data_saida_entrada, l.data_emissao)) END AS dt_e_s,
       CASE WHEN l.vazio THEN ' ' ELSE torva_fis.efd_valor(l.total) END AS vl_doc,
       CASE WHEN l.vazio THEN ' ' ELSE l.forma_pagamento::text END AS ind_pgto,
       CASE WHEN l.vazio THEN ' ' ELSE torva_fis.efd_valor(l.desconto) END AS vl_desc,
       CASE WHEN l.vazio THEN ' ' ELSE '0' END AS vl_abat_nt,
       CASE WHEN l.vazio THEN ' '
            WHEN l.tipo_documento = 0 THEN
              torva_fis.efd_valor(CASE WHEN l.origem IN ('FE', 'ES', 'DS') AND l.soma_itens <> l.total THEN l.total_produtos
                                       ELSE l.total END)
            /*MERCADORIAS-018(I)*/ELSE torva_fis.efd_valor(l.soma_itens)/*MERCADORIAS-018(F)*/
            /*MERCADORIAS-006(R) ELSE torva_fis.efd_valor(CASE WHEN l.desconto > 0 THEN l.soma_itens ELSE l.total END)
            MERCADORIAS-006(R)*/ END AS vl_merc,
       CASE WHEN l.vazio THEN ' '
            WHEN l.tipo_documento = 1 AND l.cod_mod = '65' THEN '9'
            /*FRETE-010(R) WHEN l.modalidade_frete = 0 THEN '1' WHEN l.modalidade_frete = 1 THEN '2'
            WHEN l.modalidade_frete = 2 THEN '0' FRETE-010(R)*/
            -- 011 maps an output's mode to its guide's codes.
            /*FRETE-011(R) WHEN l.tipo_documento = 1 AND l.modalidade_frete IN (0, 1, 2)
                 THEN CASE l.modalidade_frete WHEN 0 THEN '1' WHEN 1 THEN '2' ELSE '0' END FRETE-011(R)*/
            ELSE l.modalidade_frete::text END AS ind_frt,
       CASE WHEN l.vazio THEN ' ' ELSE torva_fis.efd_valor(l.frete) END AS vl_frt,
       CASE WHEN l.vazio THEN ' ' ELSE '0' END AS vl_seg,
       CASE WHEN l.vazio THEN ' ' ELSE torva_fis.efd_valor(l.despesas) END AS vl_out_da,
       CASE WHEN l.vazio/*MODELO65-008(R) OR l.cod_mod = '65' MODELO65-008(R)*/ THEN ' ' ELSE torva_fis.efd_valor(l.base_icms) END AS vl_bc_icms,
       CASE WHEN l.vazio/*MODELO65-008(R) OR l.cod_mod = '65' MODELO65-008(R)*/ THEN ' ' ELSE torva_fis.efd_valor(l.icms) END AS vl_icms,
       CASE WHEN l.vazio OR l.cod_mod = '65' THEN ' ' ELSE torva_fis.efd_valor(l.base_st) END AS vl_bc_icms_st,
       CASE WHEN l.vazio OR l.cod_mod = '65' THEN ' '
            ELSE torva_fis.efd_valor(CASE WHEN l.base_st <> 0 THEN l.icms_st ELSE 0 END) END AS vl_icms_st,
       CASE WHEN l.vazio OR l.cod_mod = '65' THEN ' ' ELSE torva_fis.efd_valor(l.ipi) END AS vl_ipi,
       CASE WHEN l.vazio OR l.cod_mod = '65' THEN ' ' ELSE torva_fis.efd_valor(l.pis) END AS vl_pis,
       CASE WHEN l.vazio OR l.cod_mod = '65' THEN ' ' ELSE torva_fis.efd_valor(l.cofins) END AS vl_cofins,
       CASE WHEN l.vazio OR l.cod_mod = '65' THEN ' ' ELSE '0' END AS vl_pis_st,
       CASE WHEN l.vazio OR l.cod_mod = '65' THEN ' ' ELSE '0' END AS vl_cofins_st,
       l.id_nota_fiscal AS id_nota_fiscal,
       CASE WHEN coalesce(l.uf, em.uf) <> em.uf THEN l.id_nota_fiscal END AS id_nota_c101,
       CASE WHEN l.observado THEN l.id_nota_fiscal END AS id_nota_c110,
       CASE WHEN l.cod_mod = '01' THEN l.id_nota_fiscal END AS id_nota_modelo01,
       CASE WHEN l.cod_mod IN ('01', '04') THEN l.id_nota_fiscal END AS id_nota_c160,
       CASE WHEN l.cod_mod IN ('01', '1B', '04', '55') AND l.gerarregistroitem = 1 THEN l.id_nota_fiscal END AS id_nota_c170,
       CASE WHEN l.cod_mod IN ('01', '1B', '04', '55', '65') THEN l.id_nota_fiscal END AS id_nota_c190,
       CASE WHEN l.fcp > 0 THEN l.id_nota_fiscal END AS id_nota_c191,
       NULL AS numero_inutilizado
FROM documentos l
CROSS JOIN empresa em
/*INUTILIZADAS-016(R)
UNION ALL
SELECT 'C100', v.ind_oper, 0, ' ', v.cod_mod, '05', v.serie, substr(CAST(v.numero AS text), 1, 9),
       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
       NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
       v.numero
FROM (
INUTILIZADAS-016(R)*/
/*NUMEROS-016(R)
      SELECT coalesce(i.indicador_operacao,
                      CASE WHEN trim(i.serie) IN (trim(pr.serie), trim(pr.serie_devolucao_entrada), trim(pr.serie_dev_materia_prima),
                                                  trim(pr.serie_nfse)) THEN 1
                           WHEN trim(i.serie) IN (trim(pr.serie_materia_prima), trim(pr.serie_devolucao_saida)) THEN 0
                           ELSE 1 END) AS ind_oper,
             '55' AS cod_mod, substr(torva.retira_espacos(i.serie), 1, 3) AS serie, i.numero
      FROM pkg_inutilizacao_nfe.ppl_inutilizacao_nfe(CAST(::data_inicial AS timestamp), CAST(::data_final AS timestamp)) i
      LEFT JOIN torva_ven.parametros pr ON pr.codigo_empresa = i.codigo_empresa
      WHERE i.codigo_empresa IN (SELECT torva_fis.grupo_empresas(CAST(::codigo_empresa AS integer), CAST(::escopo_grupo AS text)))
      UNION ALL
      SELECT 1, '65', substr(torva.retira_espacos(i.serie), 1, 3), i.numero
      FROM pkg_inutilizacao_nfce.ppl_inutilizacao_nfce(CAST(::data_inicial AS timestamp), CAST(::data_final AS timestamp)) i
      WHERE i.codigo_empresa IN (SELECT torva_fis.grupo_empresas(CAST(::codigo_empresa AS integer), CAST(::escopo_grupo AS text)))
NUMEROS-016(R)*/
/*NUMEROS-007(R)
      SELECT 1 AS ind_oper, '55' AS cod_mod, substr(torva.retira_espacos(i.serie), 1, 3) AS serie, i.numero
      FROM pkg_inutilizacao_nfe.ppl_inutilizacao_nfe(CAST(::data_inicial AS timestamp), CAST(::data_final AS timestamp)) i
      WHERE i.codigo_empresa IN (SELECT torva_fis.grupo_empresas(CAST(::codigo_empresa AS integer), CAST(::escopo_grupo AS text)))
NUMEROS-007(R)*/
/*INUTILIZADAS-016(R) ) v INUTILIZADAS-016(R)*/
ORDER BY id_nota_fiscal, cod_mod, ser, numero_inutilizado
