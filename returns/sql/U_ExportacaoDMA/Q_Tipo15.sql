/*PRG 8524*/
-- The assessment's balances.
SELECT coalesce(torva.so_numero(e.inscricao_estadual), '') AS inscricao,
       coalesce(a.deducao, 0) AS cc_deducoes,
       coalesce(a.imposto_recolher, 0) AS cc_imposto_recolher,
       coalesce(a.total_debito, 0) AS imposto_debitado,
       coalesce(a.total_credito, 0) AS imposto_creditado,
       coalesce(a.saldo_devedor, 0) AS saldo_devedor,
       coalesce(a.saldo_credor_transportar, 0) AS saldo_credor,
       0 AS diferenca_aliquota
  FROM torva_fis.apuracao_icms a
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
 WHERE a.id_apuracao_icms = :id_apuracao_icms
