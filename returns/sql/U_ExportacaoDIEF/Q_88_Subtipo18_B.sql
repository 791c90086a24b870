-- The grid "Débito do Imposto": the lines of 88-18 as rows.
SELECT r.ordem, r.discriminacao, r.valor
  FROM torva_fis.v_apuracao_dief v
 CROSS JOIN LATERAL (VALUES
   (1, 'Por Saídas e/ou Prestação', v.valor_imposto_icms_debito),
   (2, 'Outros Débitos - Total', v.outros_debitos_icms),
   (3, '  Saldo Credor Transferido entre Estabelecimento do mesmo Grupo', 0::numeric),
   (4, '  Saldo Credores Transferido para outro Estabelecimento', 0::numeric),
   (5, '', 0::numeric),
   (6, '  Outros Débitos', v.outros_debitos_icms),
   (7, 'Estornos de Créditos - Total', v.estornos_credito_icms),
   (8, '  Transferência de Crédito Cheque Moradia', 0::numeric),
   (9, '  Outros Estornos de Créditos', v.estornos_credito_icms),
   (10, '', v.total_debito_imposto_icms)) AS r (ordem, discriminacao, valor)
 WHERE v.id_apuracao_icms = :id_apuracao_icms
 ORDER BY r.ordem
