-- The figures of the ICMS and IPI books of an assessment closed in the database: what closing
-- froze in the header (ICMS) and in its APURACAO_IPI row, with the other debits and credits
-- summed from the items (they cannot change while the assessment is closed). One row; none
-- when the assessment is not the company's.
SELECT 7 AS RESUMO_CFOP, 0 AS DEBITO_IMPOSTO, 1 AS CREDITO_IMPOSTO, 2 AS APURACAO_SALDOS,
       3 AS QUEBRA_OUTROS_DEBITOS, 4 AS QUEBRA_OUTROS_CREDITOS, 5 AS QUEBRA_ESTORNO_CREDITOS,
       6 AS QUEBRA_ESTORNO_DEBITOS,
       upper(session_user::text) AS USUARIO,
       e.razao_social AS RAZAO_SOCIAL,
       translate(trim(e.cgc), '.-/\;', '') AS CGC,
       translate(trim(e.inscricao_estadual), '.-/\;', '') AS INSCRICAO_ESTADUAL,
       a.id_apuracao_icms AS ID_APURACAO_ICMS,
       coalesce(a.valor_saida, 0) AS VALOR_IMPOSTO_ICMS_DEBITO,
       coalesce(ii.outros_debitos, 0) AS OUTROS_DEBITOS_ICMS,
       coalesce(ii.extra_apuracao, 0) AS DEBITOS_EXTRA_APURACAO,
       coalesce(a.estorno_credito, 0) AS ESTORNOS_CREDITO_ICMS,
       coalesce(a.total_debito, 0) AS TOTAL_DEBITO_IMPOSTO_ICMS,
       coalesce(a.valor_entrada, 0) AS VALOR_IMPOSTO_ICMS_CREDITO,
       coalesce(ii.outros_creditos, 0) AS OUTROS_CREDITO_ICMS,
       coalesce(a.estorno_debito, 0) AS ESTORNOS_DEBITO_ICMS,
       coalesce(a.valor_entrada, 0) + coalesce(ii.outros_creditos, 0) + coalesce(a.estorno_debito, 0) AS SUBTOTAL_ICMS,
       coalesce(a.saldo_credor_periodo_anterior, 0) AS SALDO_CREDOR_ICMS,
       coalesce(a.total_credito, 0) AS TOTAL_CREDITO_IMPOSTO_ICMS,
       coalesce(a.saldo_devedor, 0) AS SALDO_DEVEDOR_ICMS,
       coalesce(a.deducao, 0) AS DEDUCAO_ICMS,
       coalesce(a.imposto_recolher, 0) AS IMPOSTO_RECOLHER_ICMS,
       coalesce(a.saldo_credor_transportar, 0) AS SALDOCR_TRANS_SEGUINTE_ICMS,
       coalesce(p.valor_saida, 0) AS VALOR_IMPOSTO_IPI_DEBITO,
       coalesce(pi.outros_debitos, 0) AS OUTROS_DEBITOS_IPI,
       coalesce(p.estorno_credito, 0) AS ESTORNOS_CREDITO_IPI,
       coalesce(p.total_debito, 0) AS TOTAL_DEBITO_IMPOSTO_IPI,
       coalesce(p.valor_entrada, 0) AS VALOR_IMPOSTO_IPI_CREDITO,
       coalesce(pi.outros_creditos, 0) AS OUTROS_CREDITO_IPI,
       coalesce(p.estorno_debito, 0) AS ESTORNOS_DEBITO_IPI,
       coalesce(p.valor_entrada, 0) + coalesce(pi.outros_creditos, 0) + coalesce(p.estorno_debito, 0) AS SUBTOTAL_IPI,
       coalesce(p.saldo_credor_periodo_anterior, 0) AS SALDO_CREDOR_IPI,
       coalesce(p.total_credito, 0) AS TOTAL_CREDITO_IMPOSTO_IPI,
       coalesce(p.saldo_devedor, 0) AS SALDO_DEVEDOR_IPI,
       coalesce(p.deducao, 0) AS DEDUCAO_IPI,
       coalesce(p.imposto_recolher, 0) AS IMPOSTO_RECOLHER_IPI,
       coalesce(p.saldo_credor_transportar, 0) AS SALDOCR_TRANS_SEGUINTE_IPI
  FROM torva_fis.apuracao_icms a
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
  LEFT JOIN torva_fis.apuracao_ipi p ON p.id_apuracao_ipi = a.id_apuracao_icms AND p.codigo_empresa = a.codigo_empresa
  CROSS JOIN LATERAL (
    -- Other debits and the debits outside the assessment as the record window's summary counts them.
    SELECT sum(i.valor) FILTER (WHERE coalesce(i.origem, 'M') <> 'F' AND h.tipo = 'D' AND coalesce(h.estorno, 0) = 0
                                  AND coalesce(h.extra_apuracao, 0) = 0) AS outros_debitos,
           sum(i.valor) FILTER (WHERE coalesce(i.origem, 'M') IN ('F', 'U', 'M') AND coalesce(h.estorno, 0) = 0
                                  AND coalesce(h.extra_apuracao, 0) = 1 AND (h.tipo = 'D' OR i.origem = 'U')) AS extra_apuracao,
           sum(CASE WHEN h.tipo = 'C' AND coalesce(h.estorno, 0) = 0 THEN i.valor END) AS outros_creditos
      FROM torva_fis.apuracao_icms_item i
      JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
     WHERE i.id_apuracao_icms = a.id_apuracao_icms
  ) ii
  CROSS JOIN LATERAL (
    SELECT sum(CASE WHEN h.tipo = 'D' AND coalesce(h.estorno, 0) = 0 THEN i.valor END) AS outros_debitos,
           sum(CASE WHEN h.tipo = 'C' AND coalesce(h.estorno, 0) = 0 THEN i.valor END) AS outros_creditos
      FROM torva_fis.apuracao_ipi_item i
      JOIN torva_fis.historico_ipi h ON h.id_historico_ipi = i.id_historico_ipi
     WHERE i.id_apuracao_ipi = a.id_apuracao_icms
  ) pi
 WHERE a.id_apuracao_icms = :ID_APURACAO
   AND a.codigo_empresa = :CODIGO_EMPRESA
