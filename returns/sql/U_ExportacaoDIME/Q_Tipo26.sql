/*8536*/
-- Quadro 05: the principal assessment's credits; reversed debits and other credits (its credit
-- adjustments) complete the subtotal.
SELECT a.saldo_credor_periodo_anterior, a.valor_entrada, a.estorno_debito AS outros_estornos,
       (SELECT sum(i.valor) FROM torva_fis.apuracao_icms_item i
          JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
         WHERE i.id_apuracao_icms = a.id_apuracao_icms AND h.tipo = 'C' AND h.estorno = 0) AS outros_creditos,
       a.total_credito AS subtotal_creditos
  FROM torva_fis.apuracao_icms a
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
 WHERE a.id_apuracao_icms = :id_apuracao_icms AND a.tipo = 'P'
