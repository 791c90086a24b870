-- E210: per state of E200, one line summing every tax-substitution assessment ('S') of the listed
-- companies for exactly the period (an assessment without state counts for every state) and,
-- in 004, the ST returns booked on entry notes of the period (their credited tax as returns and
-- other credits). The credits of the assessments themselves show in no field.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
pai AS (
  SELECT p.uf, p.ordem FROM unnest(CAST(:uf AS text[])) WITH ORDINALITY AS p(uf, ordem)
),
partes AS (
  SELECT p.ordem, a.saldo_credor_periodo_anterior AS sld_cred_ant, 0::numeric AS devolucoes,
         (SELECT sum(i.valor) FROM torva_fis.apuracao_icms_item i
          JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
          WHERE i.id_apuracao_icms = a.id_apuracao_icms AND h.tipo = 'C' AND h.estorno = 0) AS out_cred,
         a.valor_saida AS retencao,
         (SELECT sum(i.valor) FROM torva_fis.apuracao_icms_item i
          JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
          WHERE i.id_apuracao_icms = a.id_apuracao_icms AND h.tipo = 'D' AND h.estorno = 0) AS out_deb,
         a.saldo_devedor AS sld_dev_ant, a.deducao AS deducoes, a.imposto_recolher AS icms_recol,
         a.saldo_credor_transportar AS sld_cred_transportar
  FROM pai p
  JOIN torva_fis.apuracao_icms a ON a.uf IS NULL OR a.uf = p.uf
  WHERE a.tipo = 'S' AND a.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    AND a.data_inicial = CAST(:data_inicial AS date)
    AND a.data_final = (date_trunc('month', CAST(:data_final AS date)) + interval '1 month - 1 day')::date
  /*DEVOLUCAO-004(I)*/
  UNION ALL
  -- Goods returned under tax substitution, booked on entry notes of the period.
  SELECT p.ordem, 0, d.credito, d.credito, 0, 0, 0, 0, 0, 0
  FROM pai p
  JOIN (
    SELECT ne.uf,
           CASE WHEN e.ramo_atividade = 'FRIG' AND ne.origem = 'F' AND ca.imprime_nota_devolucao = 0
                     AND coalesce(pa.imprime_imposto_livros, 1) = 0 THEN 0
                ELSE round(te.imposto_creditado, 2) END AS credito
    FROM torva_mat.nota_entrada ne
    JOIN torva_fis.empresa e ON e.codigo_empresa = ne.codigo_empresa
    JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
    JOIN torva_mat.tributacao_entrada te ON te.sequencial_nota_entrada = ne.sequencial_nota_entrada
    JOIN torva_mat.natureza_operacao na ON na.codigo_natureza_operacao = te.codigo_natureza_operacao
    LEFT JOIN torva_pec.parametros pa ON pa.codigo_empresa = ne.codigo_empresa
    WHERE ne.codigo_empresa IN (SELECT codigo_empresa FROM lista)
      AND ne.data_livro BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
      AND coalesce(ne.situacao, ' ') <> 'C'
      AND ca.livro_fiscal = 1 AND coalesce(ca.isenta_valor_contabil, 0) <> 1
      AND te.codigo_tipo_imposto = 1 AND te.codigo_tipo_tributacao = 5
      AND (coalesce(te.base_calculo, 1) <> 0 OR ne.valor_total = 0)
      AND trunc(te.codigo_natureza_operacao) IN (1410, 1411, 1414, 1415, 1660, 1661, 1662, 2410, 2411, 2414, 2415, 2660, 2661, 2662)
  ) d ON d.uf IS NULL OR d.uf = p.uf
  /*DEVOLUCAO-004(F)*/
)
SELECT 'E210' AS reg, '1' AS ind_mov_st,
       torva_fis.efd_valor(coalesce(sum(x.sld_cred_ant), 0)) AS vl_sld_cred_ant_st,
       torva_fis.efd_valor(coalesce(sum(x.devolucoes), 0)) AS vl_devol_st,
       '0,00' AS vl_ressarc_st,
       torva_fis.efd_valor(coalesce(sum(x.out_cred), 0)) AS vl_out_cred_st,
       '0,00' AS vl_aj_creditos_st,
       torva_fis.efd_valor(coalesce(sum(x.retencao), 0)) AS vl_retencao_st,
       torva_fis.efd_valor(coalesce(sum(x.out_deb), 0)) AS vl_out_deb_st,
       '0,00' AS vl_aj_debitos_st,
       torva_fis.efd_valor(coalesce(sum(x.sld_dev_ant), 0)) AS vl_sld_dev_ant_st,
       torva_fis.efd_valor(coalesce(sum(x.deducoes), 0)) AS vl_deducoes_st,
       torva_fis.efd_valor(coalesce(sum(x.icms_recol), 0)) AS vl_icms_recol_st,
       torva_fis.efd_valor(coalesce(sum(x.sld_cred_transportar), 0)) AS vl_sld_cred_st_transportar,
       '0,00' AS deb_esp_st,
       p.uf,
       p.ordem AS ordem_pai
FROM pai p
LEFT JOIN partes x ON x.ordem = p.ordem
GROUP BY p.ordem, p.uf
ORDER BY p.ordem
