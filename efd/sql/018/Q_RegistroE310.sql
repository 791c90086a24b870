-- E310: the DIFAL and FCP assessment of each E300 state, its values split by the DIFAL row's
-- origin ('D' DIFAL, 'F' FCP); a state without DIFAL rows gets a row of zeros (IND_MOV 0).
-- Other debits and credits are the items of historic type 'D' / 'C' (no reversal) plus the
-- reversals of credits / debits.
WITH linhas AS (
  SELECT p.ordem, p.uf, d.origem,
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
  FROM unnest(CAST(:uf AS text[])) WITH ORDINALITY AS p(uf, ordem)
  JOIN torva_fis.apuracao_difal d ON d.id_apuracao_icms = :id_apuracao_icms AND d.uf = p.uf
  LEFT JOIN LATERAL (SELECT sum(CASE WHEN h.tipo = 'C' THEN trunc(i.valor, 2) END) AS creditos,
                            sum(CASE WHEN h.tipo = 'D' THEN trunc(i.valor, 2) END) AS debitos
                     FROM torva_fis.apuracao_difal_item i
                     JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
                     WHERE i.id_apuracao_difal = d.id_apuracao_difal AND coalesce(h.estorno, 0) = 0) it ON true
),
soma AS (
  SELECT p.ordem, p.uf, count(l.ordem) AS n,
         sum(CASE WHEN l.origem = 'D' THEN l.sld_ant END) AS sld_ant_d,
         sum(l.saida_difal) AS saida_difal,
         sum(CASE WHEN l.origem = 'D' THEN l.out_deb END) AS out_deb_d,
         sum(l.entrada_difal) AS entrada_difal,
         sum(CASE WHEN l.origem = 'D' THEN l.out_cred END) AS out_cred_d,
         sum(CASE WHEN l.origem = 'D' THEN l.sld_dev END) AS sld_dev_d,
         sum(CASE WHEN l.origem = 'D' THEN l.deducao END) AS deducao_d,
         sum(CASE WHEN l.origem = 'D' THEN l.recolher END) AS recolher_d,
         sum(CASE WHEN l.origem = 'D' THEN l.sld_transp END) AS sld_transp_d,
         sum(CASE WHEN l.origem = 'F' THEN l.sld_ant END) AS sld_ant_f,
         sum(l.saida_fcp) AS saida_fcp,
         sum(CASE WHEN l.origem = 'F' THEN l.out_deb END) AS out_deb_f,
         sum(l.entrada_fcp) AS entrada_fcp,
         sum(CASE WHEN l.origem = 'F' THEN l.out_cred END) AS out_cred_f,
         sum(CASE WHEN l.origem = 'F' THEN l.sld_dev END) AS sld_dev_f,
         sum(CASE WHEN l.origem = 'F' THEN l.deducao END) AS deducao_f,
         sum(CASE WHEN l.origem = 'F' THEN l.recolher END) AS recolher_f,
         sum(CASE WHEN l.origem = 'F' THEN l.sld_transp END) AS sld_transp_f
  FROM unnest(CAST(:uf AS text[])) WITH ORDINALITY AS p(uf, ordem)
  LEFT JOIN linhas l ON l.ordem = p.ordem
  GROUP BY p.ordem, p.uf
)
SELECT 'E310' AS reg,
       CASE WHEN n > 0 THEN '1' ELSE '0' END AS ind_mov_fcp_difal,
       torva_fis.efd_valor(coalesce(sld_ant_d, 0)) AS vl_sld_cred_ant_difal,
       torva_fis.efd_valor(coalesce(saida_difal, 0)) AS vl_tot_debitos_difal,
       torva_fis.efd_valor(coalesce(out_deb_d, 0)) AS vl_out_deb_difal,
       torva_fis.efd_valor(coalesce(entrada_difal, 0)) AS vl_tot_creditos_difal,
       torva_fis.efd_valor(coalesce(out_cred_d, 0)) AS vl_out_cred_difal,
       torva_fis.efd_valor(coalesce(sld_dev_d, 0)) AS vl_sld_dev_ant_difal,
       torva_fis.efd_valor(coalesce(deducao_d, 0)) AS vl_deducoes_difal,
       torva_fis.efd_valor(coalesce(recolher_d, 0)) AS vl_recol_difal,
       torva_fis.efd_valor(coalesce(sld_transp_d, 0)) AS vl_sld_cred_transportar_difal,
       '0,00' AS deb_esp_difal,
       torva_fis.efd_valor(coalesce(sld_ant_f, 0)) AS vl_sld_cred_ant_fcp,
       torva_fis.efd_valor(coalesce(saida_fcp, 0)) AS vl_tot_deb_fcp,
       torva_fis.efd_valor(coalesce(out_deb_f, 0)) AS vl_out_deb_fcp,
       torva_fis.efd_valor(coalesce(entrada_fcp, 0)) AS vl_tot_cred_fcp,
       torva_fis.efd_valor(coalesce(out_cred_f, 0)) AS vl_out_cred_fcp,
       torva_fis.efd_valor(coalesce(sld_dev_f, 0)) AS vl_sld_dev_ant_fcp,
       torva_fis.efd_valor(coalesce(deducao_f, 0)) AS vl_deducoes_fcp,
       torva_fis.efd_valor(coalesce(recolher_f, 0)) AS vl_recol_fcp,
       torva_fis.efd_valor(coalesce(sld_transp_f, 0)) AS vl_sld_cred_transportar_fcp,
       '0,00' AS deb_esp_fcp,
       uf,
       ordem AS ordem_pai
FROM soma
ORDER BY ordem
