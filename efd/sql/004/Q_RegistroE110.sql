-- E110: the principal assessments ('P') of the listed companies inside the period (from its
-- start to the last day of its end's month), summed, with a row of zeros so that a period
-- without any still writes its line. The adjustment totals are the items of debit and credit
-- historics that are no reversal; a debit kept out of the balance (extra-assessment, as the
-- rate differential of the inputs) is no adjustment but a special debit, as E111 codes it, so
-- that the balance fields, which the assessment reckons without it, add up.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
apuracoes AS (
  SELECT a.valor_saida, a.estorno_credito, a.valor_entrada, a.estorno_debito, a.saldo_credor_periodo_anterior,
         a.saldo_devedor, a.deducao, a.imposto_recolher, a.saldo_credor_transportar,
         (SELECT sum(i.valor) FROM torva_fis.apuracao_icms_item i
          JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
          WHERE i.id_apuracao_icms = a.id_apuracao_icms AND h.tipo = 'D' AND h.estorno = 0
            AND coalesce(h.extra_apuracao, 0) = 0) AS ajustes_debito,
         (SELECT sum(i.valor) FROM torva_fis.apuracao_icms_item i
          JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
          WHERE i.id_apuracao_icms = a.id_apuracao_icms AND h.tipo = 'D' AND h.estorno = 0
            AND coalesce(h.extra_apuracao, 0) = 1) AS debitos_especiais,
         (SELECT sum(i.valor) FROM torva_fis.apuracao_icms_item i
          JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
          WHERE i.id_apuracao_icms = a.id_apuracao_icms AND h.tipo = 'C' AND h.estorno = 0) AS ajustes_credito
  FROM torva_fis.apuracao_icms a
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
  WHERE a.tipo = 'P' AND a.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    AND a.data_inicial >= CAST(:data_inicial AS date)
    AND a.data_final <= (date_trunc('month', CAST(:data_final AS date)) + interval '1 month - 1 day')::date
  UNION ALL
  SELECT 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
)
SELECT 'E110' AS reg,
       torva_fis.efd_valor(sum(coalesce(valor_saida, 0))) AS vl_tot_debitos,
       '0,00' AS vl_aj_debitos,
       torva_fis.efd_valor(sum(coalesce(ajustes_debito, 0))) AS vl_total_aj_debitos,
       torva_fis.efd_valor(sum(coalesce(estorno_credito, 0))) AS vl_estornos_cred,
       torva_fis.efd_valor(sum(coalesce(valor_entrada, 0))) AS vl_tot_creditos,
       '0,00' AS vl_aj_creditos,
       torva_fis.efd_valor(sum(coalesce(ajustes_credito, 0))) AS vl_total_aj_creditos,
       torva_fis.efd_valor(sum(coalesce(estorno_debito, 0))) AS vl_estorno_deb,
       torva_fis.efd_valor(sum(coalesce(saldo_credor_periodo_anterior, 0))) AS vl_sld_credor_ant,
       torva_fis.efd_valor(sum(coalesce(saldo_devedor, 0))) AS vl_sld_apurado,
       torva_fis.efd_valor(sum(coalesce(deducao, 0))) AS vl_tot_ded,
       torva_fis.efd_valor(sum(coalesce(imposto_recolher, 0))) AS vl_icms_recolher,
       torva_fis.efd_valor(sum(coalesce(saldo_credor_transportar, 0))) AS vl_sld_credor_transportar,
       torva_fis.efd_valor(sum(coalesce(debitos_especiais, 0))) AS deb_esp
FROM apuracoes
