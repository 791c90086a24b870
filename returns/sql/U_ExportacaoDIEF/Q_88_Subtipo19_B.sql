-- The grid "Créditos do Imposto": the lines of 88-19 as rows.
SELECT r.ordem, r.discriminacao, r.valor
  FROM torva_fis.v_apuracao_dief v
 CROSS JOIN LATERAL (VALUES
   (1, 'Por Entradas e/ou Aquisições', v.valor_imposto_icms_credito),
   (2, 'Estorno de Débitos', v.estornos_debito_icms),
   (3, 'Outros Crédito - Total', v.outros_credito_icms),
   (4, '  Crédito Presumido - Total', 0::numeric),
   (5, '    Incentivo Fiscal', 0::numeric),
   (6, '    Outros Créditos Presumidos', 0::numeric),
   (7, '  Crédito do Ativo Imobilizado', 0::numeric),
   (8, '  Crédito Cheque Moradia (Cheque)', 0::numeric),
   (9, 'Crédito Transferido por Cheque Moradia (NF)', 0::numeric),
   (10, '  Crédito Homologado por Antecipação na Saída', 0::numeric),
   (11, '  Crédito pelo Recolhimento do ICMS Antecipado Especial', 0::numeric),
   (12, '', 0::numeric),
   (13, '  Saldo Credor Recebido por Transf. entre Estabelecimentos do mesmo Grupo', 0::numeric),
   (14, '  Saldo Credor Recebido por Transferência de outros Estabelecimentos', 0::numeric),
   (15, '  Outros Créditos', v.outros_credito_icms_anexoiii),
   (16, 'Saldo Credor do Periodo Anterior', v.saldo_credor_icms),
   (17, 'TOTAL', v.total_credito_imposto_icms)) AS r (ordem, discriminacao, valor)
 WHERE v.id_apuracao_icms = :id_apuracao_icms
 ORDER BY r.ordem
