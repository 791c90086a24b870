-- E520: the IPI assessments of the listed companies for exactly the period, summed, with a row
-- of zeros; other debits and credits are the items of debit and credit historics that are no
-- reversal plus the reversals of the assessment.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
apuracoes AS (
  SELECT a.saldo_credor_periodo_anterior, a.valor_saida, a.valor_entrada,
         coalesce((SELECT sum(i.valor) FROM torva_fis.apuracao_ipi_item i
                   JOIN torva_fis.historico_ipi h ON h.id_historico_ipi = i.id_historico_ipi
                   WHERE i.id_apuracao_ipi = a.id_apuracao_ipi AND h.tipo = 'D' AND h.estorno = 0), 0)
           + coalesce(a.estorno_debito, 0) AS outros_debitos,
         coalesce((SELECT sum(i.valor) FROM torva_fis.apuracao_ipi_item i
                   JOIN torva_fis.historico_ipi h ON h.id_historico_ipi = i.id_historico_ipi
                   WHERE i.id_apuracao_ipi = a.id_apuracao_ipi AND h.tipo = 'C' AND h.estorno = 0), 0)
           + coalesce(a.estorno_credito, 0) AS outros_creditos,
         a.saldo_credor_transportar, a.imposto_recolher
  FROM torva_fis.apuracao_ipi a
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
  WHERE a.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    AND a.data_inicial = CAST(:data_inicial AS date)
    AND a.data_final = (date_trunc('month', CAST(:data_final AS date)) + interval '1 month - 1 day')::date
  UNION ALL
  SELECT 0, 0, 0, 0, 0, 0, 0
)
SELECT 'E520' AS reg,
       torva_fis.efd_valor(sum(coalesce(saldo_credor_periodo_anterior, 0))) AS vl_sd_ant_ipi,
       torva_fis.efd_valor(sum(coalesce(valor_saida, 0))) AS vl_deb_ipi,
       torva_fis.efd_valor(sum(coalesce(valor_entrada, 0))) AS vl_cred_ipi,
       torva_fis.efd_valor(sum(coalesce(outros_debitos, 0))) AS vl_od_ipi,
       torva_fis.efd_valor(sum(coalesce(outros_creditos, 0))) AS vl_oc_ipi,
       torva_fis.efd_valor(sum(coalesce(saldo_credor_transportar, 0))) AS vl_sc_ipi,
       torva_fis.efd_valor(sum(coalesce(imposto_recolher, 0))) AS vl_sd_ipi
FROM apuracoes
