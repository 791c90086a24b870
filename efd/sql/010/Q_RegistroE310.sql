-- E310 of layout 010 (the 2016 form, 14 fields): the assessment of one DIFAL row, bound by the
-- E300 line's id. Other debits and credits are the row's items of historic type 'D' / 'C' (no
-- reversal) plus the reversals of credits / debits. An E300 line without an id (the company's
-- state) gets a row of zeros with IND_MOV_DIFAL 0.
WITH pais AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_apuracao_difal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
),
linhas AS (
  SELECT p.ordem, d.id_apuracao_difal,
         coalesce(d.saldo_credor_periodo_anterior, 0) AS sld_ant,
         coalesce(d.valor_saida_difal, 0) AS saida_difal,
         coalesce(d.valor_entrada_difal, 0) AS entrada_difal,
         coalesce(d.valor_saida_fcp, 0) AS saida_fcp,
         coalesce(d.valor_entrada_fcp, 0) AS entrada_fcp,
         coalesce(it.debitos, 0) + coalesce(d.estorno_credito, 0) AS out_deb,
         coalesce(it.creditos, 0) + coalesce(d.estorno_debito, 0) AS out_cred,
         coalesce(d.saldo_devedor, 0) AS sld_dev,
         coalesce(d.deducao, 0) AS deducao,
         coalesce(d.imposto_recolher, 0) AS recolher,
         coalesce(d.saldo_credor_transportar, 0) AS sld_transp
  FROM pais p
  LEFT JOIN torva_fis.apuracao_difal d ON d.id_apuracao_difal = p.id AND d.id_apuracao_icms = :id_apuracao_icms
  LEFT JOIN LATERAL (SELECT sum(CASE WHEN h.tipo = 'C' THEN trunc(i.valor, 2) END) AS creditos,
                            sum(CASE WHEN h.tipo = 'D' THEN trunc(i.valor, 2) END) AS debitos
                     FROM torva_fis.apuracao_difal_item i
                     JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
                     WHERE i.id_apuracao_difal = d.id_apuracao_difal AND coalesce(h.estorno, 0) = 0) it ON true
)
SELECT 'E310' AS reg,
       CASE WHEN l.id_apuracao_difal IS NOT NULL THEN '1' ELSE '0' END AS ind_mov_difal,
       torva_fis.efd_valor(l.sld_ant) AS vl_sld_cred_ant_difal,
       torva_fis.efd_valor(l.saida_difal) AS vl_tot_debitos_difal,
       torva_fis.efd_valor(l.out_deb) AS vl_out_deb_difal,
       torva_fis.efd_valor(l.saida_fcp) AS vl_tot_deb_fcp,
       torva_fis.efd_valor(l.entrada_difal) AS vl_tot_creditos_difal,
       torva_fis.efd_valor(l.entrada_fcp) AS vl_tot_cred_fcp,
       torva_fis.efd_valor(l.out_cred) AS vl_out_cred_difal,
       torva_fis.efd_valor(l.sld_dev) AS vl_sld_dev_ant_difal,
       torva_fis.efd_valor(l.deducao) AS vl_deducoes_difal,
       torva_fis.efd_valor(l.recolher) AS vl_recol,
       torva_fis.efd_valor(l.sld_transp) AS vl_sld_cred_transportar,
       '0,00' AS deb_esp_difal,
       l.id_apuracao_difal,
       l.ordem AS ordem_pai
FROM linhas l
ORDER BY l.ordem
