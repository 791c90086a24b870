-- E520: the IPI assessment, always one row (the IPI row summed with a row of zeros). Other
-- debits are the items of historic type 'D' (no reversal) plus the reversal of credits; other
-- credits the items of type 'C' plus the reversal of debits. The items are those E530 lists
-- (the partial assessments' with the principal's), so E530 adds up to them.
WITH ipi AS (
  SELECT i.*
  FROM torva_fis.apuracao_ipi i
  JOIN torva_fis.empresa e ON e.codigo_empresa = i.codigo_empresa
  WHERE i.id_apuracao_ipi = :id_apuracao_icms
),
itens AS (
  SELECT coalesce(sum(CASE WHEN h.tipo = 'D' THEN trunc(t.valor, 2) END), 0) AS debitos,
         coalesce(sum(CASE WHEN h.tipo = 'C' THEN trunc(t.valor, 2) END), 0) AS creditos
  FROM torva_fis.apuracao_ipi_item t
  JOIN torva_fis.historico_ipi h ON h.id_historico_ipi = t.id_historico_ipi
  WHERE (t.id_apuracao_ipi = :id_apuracao_icms
         OR t.id_apuracao_ipi IN (SELECT r.id_apuracao_icms_parcial
                                  FROM torva_fis.relacionamento_apuracao_icms r
                                  WHERE r.id_apuracao_icms_principal = :id_apuracao_icms))
    AND coalesce(h.estorno, 0) = 0
),
soma AS (
  SELECT coalesce(sum(saldo_credor_periodo_anterior), 0) AS sld_ant,
         coalesce(sum(valor_saida), 0) AS debitos,
         coalesce(sum(valor_entrada), 0) AS creditos,
         coalesce(sum(estorno_credito), 0) AS estorno_credito,
         coalesce(sum(estorno_debito), 0) AS estorno_debito,
         coalesce(sum(saldo_credor_transportar), 0) AS sld_transp,
         coalesce(sum(imposto_recolher), 0) AS recolher
  FROM (SELECT saldo_credor_periodo_anterior, valor_saida, valor_entrada, estorno_credito, estorno_debito,
               saldo_credor_transportar, imposto_recolher
        FROM ipi
        UNION ALL
        SELECT 0, 0, 0, 0, 0, 0, 0) t
)
SELECT 'E520' AS reg,
       torva_fis.efd_valor(s.sld_ant) AS vl_sd_ant_ipi,
       torva_fis.efd_valor(s.debitos) AS vl_deb_ipi,
       torva_fis.efd_valor(s.creditos) AS vl_cred_ipi,
       torva_fis.efd_valor(i.debitos + s.estorno_credito) AS vl_od_ipi,
       torva_fis.efd_valor(i.creditos + s.estorno_debito) AS vl_oc_ipi,
       torva_fis.efd_valor(s.sld_transp) AS vl_sc_ipi,
       torva_fis.efd_valor(s.recolher) AS vl_sd_ipi
FROM soma s, itens i
