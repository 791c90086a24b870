/*8536*/
-- Quadro 04: the principal assessment's debits; other debits are its debit adjustments as the
-- assessment's total debit counts them (extra-assessment debits and FEEF rows stand apart).
SELECT a.valor_saida AS debitos_saidas, a.estorno_credito,
       (SELECT sum(i.valor) FROM torva_fis.apuracao_icms_item i
          JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
         WHERE i.id_apuracao_icms = a.id_apuracao_icms AND h.tipo = 'D' AND h.estorno = 0
           AND coalesce(i.origem, 'M') <> 'F' AND coalesce(h.extra_apuracao, 0) = 0) AS valor_outros_debitos,
       a.total_debito AS subtotal_debitos
  FROM torva_fis.apuracao_icms a
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
 WHERE a.id_apuracao_icms = :id_apuracao_icms AND a.tipo = 'P'
