-- The ICMS items of the period's input invoices (by entry date) of the header company's
-- registration group, with the fixed-asset data of the stock item, for the review grid.
-- QTDE_VALOR_DESONERACAO_ICMS sums the exempted ICMS of the result.
SELECT 0 AS selecionado,
       v.id_item_nota, v.sequencial_nota, v.conferido,
       v.modelo, v.cod_sit, v.registro_efd,
       v.especie, v.codigo_empresa, v.serie, v.documento, v.data_emissao, v.data_saida_entrada, v.categoria,
       v.situacao, v.forma_emissao,
       v.cpf_cnpj, v.rg_inscricao, v.razao_social, v.codigo_municipio, v.uf, v.tipo_pessoa,
       CASE WHEN coalesce(v.simples_nacional, 0) = 1 THEN 'Sim' ELSE 'Não' END AS simples_nacional,
       ie.codigo_bem_inicial, ie.id_categoria_bem, cb.descricao AS categoria_bem,
       v.ncm, v.codigo_produto, v.descricao, v.quantidade, v.unidade_medida, v.valor_unitario, v.valor_desconto,
       v.despesas_acessorias, v.total_item, v.valor_contabil, v.cfop,
       substr(torva_fis.conta_contabil_item(v.sequencial_nota, v.codigo_material), 1, 100) AS conta_contabil,
       v.cst_icms, v.base_calculo_icms, v.aliquota_icms, v.aliquota_reducao_icms, v.valor_icms,
       v.valor_desoneracao_icms, v.valor_icms_isentas, v.valor_icms_outras,
       sum(coalesce(v.valor_desoneracao_icms, 0)) OVER () AS qtde_valor_desoneracao_icms,
       v.base_desoneracao_icms, v.aliq_desoneracao_icms, v.aliq_desoneracao_reducao_icms, v.desoneracao_valor_icms,
       v.motivo_desoneracao_icms, v.cod_ajuste_icms_desonerado,
       v.diferencial_aliquota_icms, v.valor_difal,
       v.cst_ipi, v.base_calculo_ipi, v.aliquota_ipi, v.vlr_ipi_item, v.valor_ipi_isentas, v.valor_ipi_outras,
       v.base_calculo_icms_st, v.aliquota_icms_st, v.aliquota_reducao_st, v.valor_icms_st,
       coalesce(v.base_credito_presumido, 0) AS base_credito_presumido,
       coalesce(v.aliquota_credito_presumido, 0) AS aliquota_credito_presumido,
       coalesce(v.valor_credito_presumido, 0) AS valor_credito_presumido,
       v.cod_ajuste_credito_presumido, v.cod_ajuste_presumido_apuracao, v.id_historico_cred_presumido,
       v.descricao_hist_cred_presumido
FROM torva_fis.v_nota_entrada_icms v
LEFT JOIN torva_mat.item_entrada ie ON ie.id_item_nota = v.id_item_nota
LEFT JOIN torva_fis.categoria cb ON cb.id_categoria = ie.id_categoria_bem
WHERE v.data_saida_entrada BETWEEN :DATAINICIAL AND :DATAFINAL
  -- the group's companies as a list, so the documents are filtered by company as they are read,
  -- not after the view's joins have been made for every company of the period
  AND v.codigo_empresa = ANY(ARRAY(SELECT e.codigo_empresa
                                     FROM torva_fis.empresa e
                                     JOIN torva_fis.empresa h ON trim(h.cgc) = trim(e.cgc)
                                                             AND trim(h.inscricao_estadual) = trim(e.inscricao_estadual)
                                    WHERE h.codigo_empresa = :CODIGOEMPRESA))
ORDER BY v.data_saida_entrada, v.codigo_empresa, v.documento, v.id_item_nota
