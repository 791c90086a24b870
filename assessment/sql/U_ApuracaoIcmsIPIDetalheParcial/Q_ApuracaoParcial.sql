-- The partial assessments of a monthly one, with their other debits and credits.
SELECT
  r.id_apuracao_icms_principal,
  a.*,
  COALESCE(NULLIF(trim(a.uf), ''), ' <Todos>') AS estado,
  COALESCE((SELECT SUM(i.valor)
              FROM torva_fis.apuracao_icms_item i
              JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
             WHERE i.id_apuracao_icms = a.id_apuracao_icms AND h.tipo = 'D' AND h.estorno = 0), 0) AS valor_outros_debitos,
  COALESCE((SELECT SUM(i.valor)
              FROM torva_fis.apuracao_icms_item i
              JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
             WHERE i.id_apuracao_icms = a.id_apuracao_icms AND h.tipo = 'C' AND h.estorno = 0), 0) AS valor_outros_creditos,
  CASE a.tipo WHEN 'P' THEN 'Operações Próprias' WHEN 'S' THEN 'Substituição Tributária' END AS desc_tipo,
  COALESCE(a.valor_entrada, 0)
    + COALESCE((SELECT SUM(i.valor)
                  FROM torva_fis.apuracao_icms_item i
                  JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
                 WHERE i.id_apuracao_icms = a.id_apuracao_icms AND h.tipo = 'C' AND h.estorno = 0), 0)
    + COALESCE(a.estorno_debito, 0) AS subtotal_credito
FROM torva_fis.empresa e
JOIN torva_fis.apuracao_icms a ON a.codigo_empresa = e.codigo_empresa
JOIN torva_fis.relacionamento_apuracao_icms r ON r.id_apuracao_icms_parcial = a.id_apuracao_icms
WHERE r.id_apuracao_icms_principal = :id_apuracao_icms_principal
ORDER BY e.codigo_empresa, a.ano, a.mes, a.data_inicial, a.id_apuracao_icms
