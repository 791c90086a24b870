-- The ICMS items of the period's output invoices of the header company's registration group
-- (companies with its trimmed CNPJ and state registration), for the review grid. SELECIONADO is
-- the window's own selection; QTDE_ESTORNO_DEBITO_INDEVIDO counts the flagged items of the result.
SELECT 0 AS selecionado,
       v.id_item_nota, v.sequencial_nota, v.conferido,
       v.modelo, v.cod_sit, v.registro_efd,
       e.ecf,
       v.codigo_empresa, v.especie, v.serie, v.documento, v.data_emissao, v.categoria, v.situacao,
       v.forma_emissao,
       v.cpf_cnpj, v.rg_inscricao, v.razao_social, v.codigo_municipio, v.uf, v.tipo_pessoa, v.suframa,
       v.data_validade_suframa,
       CASE WHEN coalesce(v.simples_nacional, 0) = 1 THEN 'Sim' ELSE 'Não' END AS simples_nacional,
       v.descricao_consumidor_final,
       v.ncm, v.codigo_produto, v.descricao, v.quantidade, v.unidade_medida, v.valor_unitario, v.valor_desconto,
       v.despesas_acessorias, v.total_item, v.valor_contabil, v.cfop,
       ct.conta AS conta_contabil,
       v.cst_icms, v.base_calculo_icms, v.aliquota_icms, v.aliquota_reducao_icms, v.valor_icms, v.valor_icms_isentas,
       v.valor_icms_outras,
       coalesce(v.gera_estorno_debito_indevido, 0) AS gera_estorno_debito_indevido,
       coalesce(v.valor_estorno_debito_indevido, 0) AS valor_estorno_debito_indevido,
       sum(coalesce(v.gera_estorno_debito_indevido, 0)) OVER () AS qtde_estorno_debito_indevido,
       v.base_desoneracao_icms, v.aliquota_desoneracao_icms, v.aliq_desoneracao_reducao_icms, v.valor_desoneracao_icms,
       v.motivo_desoneracao_icms, v.cod_ajuste_icms_desonerado,
       v.cst_ipi, v.base_calculo_ipi, v.aliquota_ipi, v.vlr_ipi_item, v.valor_ipi_isentas, v.valor_ipi_outras,
       v.base_calculo_icms_st, v.aliquota_icms_st, v.aliquota_reducao_st, v.valor_icms_st,
       v.base_calculo_icms_uf_destino, v.aliq_icms_interna_uf_destino, v.aliq_int_reducao_dest_difal,
       v.aliquota_icms_inter, v.vr_icms_inter_uf_rem_tot, v.vlr_icms_inter_uf_destino_tot, v.vlr_combate_pobreza_tot,
       coalesce(v.base_credito_presumido, 0) AS base_credito_presumido,
       coalesce(v.aliquota_credito_presumido, 0) AS aliquota_credito_presumido,
       coalesce(v.valor_credito_presumido, 0) AS valor_credito_presumido,
       v.cod_ajuste_credito_presumido, v.cod_ajuste_presumido_apuracao, v.id_historico_cred_presumido,
       v.descricao_hist_cred_presumido
FROM torva_fis.v_nota_saida_icms v
-- the fiscal printer of each of the period's output documents, once per document, not once per
-- item: the document's own point of sale, or, for a document without one, the smallest code of
-- the points of sale of its series that have a Z reduction on its issue date
LEFT JOIN (SELECT n.sequencial_nota_saida, min(n.codigo_pdv) AS ecf
             FROM (SELECT ns.sequencial_nota_saida, p.codigo_pdv
                     FROM torva_nfe.nota_fiscal nf
                     JOIN torva_mat.nota_saida ns ON ns.id_nota_fiscal = nf.id_nota_fiscal
                     JOIN torva_fin.pdv p ON p.sequencial_pdv = ns.sequencial_pdv
                    WHERE nf.data_emissao BETWEEN :DataInicial AND :DataFinal
                   UNION ALL
                   SELECT ns.sequencial_nota_saida, p.codigo_pdv
                     FROM torva_nfe.nota_fiscal nf
                     JOIN torva_mat.nota_saida ns ON ns.id_nota_fiscal = nf.id_nota_fiscal
                     JOIN torva_fin.pdv p ON p.serie_nota = ns.serie
                    WHERE nf.data_emissao BETWEEN :DataInicial AND :DataFinal
                      AND ns.sequencial_pdv IS NULL
                      AND EXISTS (SELECT 1 FROM torva_fis.reducao_z rz
                                   WHERE rz.sequencial_pdv = p.sequencial_pdv AND rz.data = ns.data_emissao)) n
            GROUP BY n.sequencial_nota_saida) e ON e.sequencial_nota_saida = v.sequencial_nota
-- the greatest account of each classification, once, not once per item
LEFT JOIN (SELECT cc.classificacao, max(cc.conta) AS conta
             FROM torva_fis.conta_contabil cc
            WHERE cc.codigo_empresa = :CODIGOEMPRESA
               OR cc.codigo_empresa IN (SELECT f.codigo_empresa FROM torva_fis.filial f
                                         WHERE f.codigo_empresa_filial = :CODIGOEMPRESA)
            GROUP BY cc.classificacao) ct ON ct.classificacao = v.cod_cta_item
WHERE v.data_emissao BETWEEN :DataInicial AND :DataFinal
  -- the group's companies as a list, so the documents are filtered by company as they are read,
  -- not after the view's joins have been made for every company of the period
  AND v.codigo_empresa = ANY(ARRAY(SELECT e.codigo_empresa
                                     FROM torva_fis.empresa e
                                     JOIN torva_fis.empresa h ON trim(h.cgc) = trim(e.cgc)
                                                             AND trim(h.inscricao_estadual) = trim(e.inscricao_estadual)
                                    WHERE h.codigo_empresa = :CODIGOEMPRESA))
ORDER BY v.data_emissao, v.codigo_empresa, v.documento, v.id_item_nota
