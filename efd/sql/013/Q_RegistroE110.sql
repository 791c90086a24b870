-- E110 of layout 013: the ICMS assessment of the company's own operations, always one row (the
-- assessment summed with a row of zeros). The item sums take the items of every historic code
-- that is no reversal, whatever their adjustment code: the other debits and credits are none, the
-- totals every debit (but FEEF) and every credit, the special debits the FEEF debits and the
-- FUNDERSUL items (012: the FEEF debits alone). A debit of an extra-assessment historic code is
-- outside the balance: a special debit, out of the total of debit adjustments. The input-invoice
-- rate differential is in none of them. 009 sums the FEEF and extra-assessment debits among the
-- others and writes no special debits; 010 the FEEF debits among the others, its special debits
-- the extra-assessment ones alone.
WITH cab AS (
  SELECT a.id_apuracao_icms, a.valor_saida, a.estorno_credito, a.valor_entrada, a.estorno_debito,
         a.saldo_credor_periodo_anterior, a.saldo_devedor, a.deducao, a.imposto_recolher, a.saldo_credor_transportar
  FROM torva_fis.apuracao_icms a
  WHERE a.id_apuracao_icms = :id_apuracao_icms AND a.tipo = 'P'
),
itens AS (
  SELECT trunc(coalesce(i.valor, 0), 2) AS valor, coalesce(i.origem, 'M') AS origem, h.tipo,
         coalesce(h.extra_apuracao, 0) AS extra
  FROM cab
  JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms = cab.id_apuracao_icms
  JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
  WHERE coalesce(h.estorno, 0) = 0
),
soma AS (
  SELECT coalesce(sum(valor_saida), 0) AS valor_saida,
         coalesce(sum(estorno_credito), 0) AS estorno_credito,
         coalesce(sum(valor_entrada), 0) AS valor_entrada,
         coalesce(sum(estorno_debito), 0) AS estorno_debito,
         coalesce(sum(saldo_credor_periodo_anterior), 0) AS saldo_credor_anterior,
         coalesce(sum(saldo_devedor), 0) AS saldo_devedor,
         coalesce(sum(deducao), 0) AS deducao,
         coalesce(sum(imposto_recolher), 0) AS imposto_recolher,
         coalesce(sum(saldo_credor_transportar), 0) AS saldo_credor_transportar
  FROM (SELECT valor_saida, estorno_credito, valor_entrada, estorno_debito, saldo_credor_periodo_anterior,
               saldo_devedor, deducao, imposto_recolher, saldo_credor_transportar
        FROM cab
        UNION ALL
        SELECT 0, 0, 0, 0, 0, 0, 0, 0, 0) t
),
aj AS (
  SELECT coalesce(sum(valor) FILTER (WHERE tipo = 'D' /*FEEF-013(I)*/AND origem <> 'F'/*FEEF-013(F)*//*EXTRA-013(I)*/ AND extra = 0/*EXTRA-013(F)*/), 0) AS tot_aj_debitos,
         coalesce(sum(valor) FILTER (WHERE tipo = 'C'), 0) AS tot_aj_creditos,
         coalesce(sum(valor) FILTER (WHERE false /*FUNDERSUL-013(I)*/ OR origem IN ('F', 'U') AND (tipo = 'D' OR origem = 'U') /*FUNDERSUL-013(F)*/
                                           /*FUNDERSUL-012(R) OR origem = 'F' AND tipo = 'D' FUNDERSUL-012(R)*/
                                           /*EXTRA-013(I)*/ OR (tipo = 'D' AND extra = 1 AND origem <> 'F'/*FUNDERSUL-013(I)*/ AND origem <> 'U'/*FUNDERSUL-013(F)*/)/*EXTRA-013(F)*/), 0) AS deb_esp
  FROM itens
)
-- 011 totals the debit items of every origin and has no special debits.
SELECT 'E110' AS reg,
       torva_fis.efd_valor(s.valor_saida) AS vl_tot_debitos,
       torva_fis.efd_valor(0) AS vl_aj_debitos,
       torva_fis.efd_valor(aj.tot_aj_debitos) AS vl_tot_aj_debitos,
       torva_fis.efd_valor(s.estorno_credito) AS vl_estornos_cred,
       torva_fis.efd_valor(s.valor_entrada) AS vl_tot_creditos,
       torva_fis.efd_valor(0) AS vl_aj_creditos,
       torva_fis.efd_valor(aj.tot_aj_creditos) AS vl_tot_aj_creditos,
       torva_fis.efd_valor(s.estorno_debito) AS vl_estornos_deb,
       torva_fis.efd_valor(s.saldo_credor_anterior) AS vl_sld_credor_ant,
       torva_fis.efd_valor(s.saldo_devedor) AS vl_sld_apurado,
       torva_fis.efd_valor(s.deducao) AS vl_tot_ded,
       torva_fis.efd_valor(s.imposto_recolher) AS vl_icms_recolher,
       torva_fis.efd_valor(s.saldo_credor_transportar) AS vl_sld_credor_transportar,
       /*DEB-ESP-013(I)*/torva_fis.efd_valor(aj.deb_esp)/*DEB-ESP-013(F)*//*DEB-ESP-011(R) torva_fis.efd_valor(0) DEB-ESP-011(R)*/ AS deb_esp
FROM soma s, aj
