-- The adjustment lines of one historic kind of an ICMS or IPI assessment (FONTE 'ICMS', 'IPI': ID
-- is the assessment), of one state of its ST or DIFAL assessment (FONTE 'ST', 'DIFAL': ID is the
-- state row). (TIPO, ESTORNO) = (D,0) other debits, (C,1) reversals of credits, (C,0) other
-- credits, (D,1) reversals of debits, (E,0) deductions. One line per historic; other debits in
-- upper case. The ICMS other debits are those that the assessment's total counts.
WITH itens AS (
  SELECT i.id_apuracao_icms AS id, i.valor, h.id_historico_icms AS historico, h.tipo, h.estorno, h.codigo_subitem,
         h.descricao, h.descricao_fundamentacao_legal
    FROM torva_fis.apuracao_icms_item i
    JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
   WHERE :FONTE = 'ICMS' AND i.id_apuracao_icms = :ID
     -- Other debits of the assessment as its summary counts them: not the debits outside it
     -- (extra-assessment historics) nor the FUNDEINFRA items.
     AND NOT (h.tipo = 'D' AND coalesce(h.estorno, 0) = 0
              AND (coalesce(h.extra_apuracao, 0) = 1 OR coalesce(i.origem, 'M') = 'F'))
  UNION ALL
  SELECT i.id_apuracao_ipi, i.valor, h.id_historico_ipi, h.tipo, h.estorno, h.codigo_subitem,
         h.descricao, h.descricao_fundamentacao_legal
    FROM torva_fis.apuracao_ipi_item i
    JOIN torva_fis.historico_ipi h ON h.id_historico_ipi = i.id_historico_ipi
   WHERE :FONTE = 'IPI' AND i.id_apuracao_ipi = :ID
  UNION ALL
  SELECT i.id_apuracao_icms_st, i.valor, h.id_historico_icms, h.tipo, h.estorno, h.codigo_subitem,
         h.descricao, h.descricao_fundamentacao_legal
    FROM torva_fis.apuracao_icms_st_item i
    JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
   WHERE :FONTE = 'ST' AND i.id_apuracao_icms_st = :ID
  UNION ALL
  SELECT i.id_apuracao_difal, i.valor, h.id_historico_icms, h.tipo, h.estorno, h.codigo_subitem,
         h.descricao, h.descricao_fundamentacao_legal
    FROM torva_fis.apuracao_difal_item i
    JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
   WHERE :FONTE = 'DIFAL' AND i.id_apuracao_difal = :ID
)
SELECT id AS ID_APURACAO,
       codigo_subitem AS CODIGO_SUBITEM,
       trim(coalesce(codigo_subitem::text || ' ', '')
            || CASE WHEN :TIPO = 'D' AND :ESTORNO = 0 THEN upper(descricao) ELSE descricao END) AS DESCRICAO,
       descricao_fundamentacao_legal AS DESCRICAO_FUNDAMENTACAO_LEGAL,
       sum(coalesce(valor, 0)) AS VALOR
  FROM itens
 WHERE tipo = :TIPO
   AND coalesce(estorno, 0) = :ESTORNO
 GROUP BY id, historico, codigo_subitem, descricao, descricao_fundamentacao_legal
 ORDER BY 3, historico
