-- The grid "Apuração do Imposto": the lines of 88-20 as rows.
SELECT r.ordem, r.discriminacao, r.valor
  FROM torva_fis.v_apuracao_dief v
 CROSS JOIN LATERAL (VALUES
   (1, 'Saldo Devedor', v.saldo_devedor_icms),
   (2, 'Deduções', v.deducao_icms),
   (3, '  Incentivo Fiscal a Projetos Culturais', 0::numeric),
   (4, '', 0::numeric),
   (5, '  Outras Deduções', 0::numeric),
   (6, 'Subtotal', v.saldo_devedor_icms - v.deducao_icms),
   (7, 'Lei 6.489/2002', 0::numeric),
   (8, 'ICMS a Recolher', v.imposto_recolher_icms),
   (9, 'Saldo Credor a Transferir', v.saldocr_trans_seguinte_icms)) AS r (ordem, discriminacao, valor)
 WHERE v.id_apuracao_icms = :id_apuracao_icms
 ORDER BY r.ordem
