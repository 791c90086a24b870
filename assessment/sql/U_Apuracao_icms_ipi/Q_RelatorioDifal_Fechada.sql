-- The DIFAL book of an assessment closed in the database: one row per state as closing wrote it.
-- The DIFAL record carries no return value and its total credit includes none: returns are 0.
SELECT d.id_apuracao_icms AS ID_APURACAO_ICMS, d.id_apuracao_difal AS ID_APURACAO_DIFAL, d.uf AS UF,
       d.codigo_receita_efd AS CODIGO_RECEITA_EFD, d.id_tabela_obrigacao_icms AS ID_TABELA_OBRIGACAO_ICMS,
       d.data_vencimento_recolher AS DATA_VENCIMENTO_RECOLHER,
       upper(session_user::text) AS USUARIO,
       e.razao_social AS RAZAO_SOCIAL,
       translate(trim(e.cgc), '.-/\;', '') AS CGC,
       translate(trim(e.inscricao_estadual), '.-/\;', '') AS INSCRICAO_ESTADUAL,
       coalesce(d.valor_saida_difal, 0) + coalesce(d.valor_saida_fcp, 0) AS VALOR_IMPOSTO_DIFAL_DEBITO,
       coalesce(d.outro_debito, 0) AS OUTROS_DEBITOS_DIFAL,
       coalesce(d.estorno_credito, 0) AS ESTORNOS_CREDITO_DIFAL,
       coalesce(d.total_debito, 0) AS TOTAL_DEBITO_IMPOSTO_DIFAL,
       coalesce(d.valor_entrada_difal, 0) AS VALOR_IMPOSTO_DIFAL_CREDITO,
       coalesce(d.outro_credito, 0) AS OUTROS_CREDITO_DIFAL,
       coalesce(d.estorno_debito, 0) AS ESTORNOS_DEBITO_DIFAL,
       coalesce(d.valor_entrada_difal, 0) + coalesce(d.estorno_debito, 0) + coalesce(d.outro_credito, 0) AS SUBTOTAL_DIFAL,
       coalesce(d.saldo_credor_periodo_anterior, 0) AS SALDO_CREDOR_DIFAL,
       0::numeric AS VALOR_DEVOLUCAO_DIFAL,
       coalesce(d.total_credito, 0) AS TOTAL_CREDITO_IMPOSTO_DIFAL,
       greatest(coalesce(d.saldo_devedor, 0), 0) AS SALDO_DEVEDOR_DIFAL,
       coalesce(d.deducao, 0) AS DEDUCAO_DIFAL,
       greatest(coalesce(d.imposto_recolher, 0), 0) AS IMPOSTO_RECOLHER_DIFAL,
       CASE WHEN coalesce(d.imposto_recolher, 0) > 0 THEN 0 ELSE abs(coalesce(d.imposto_recolher, 0)) END AS SALDOCR_TRANS_SEGUINTE_DIFAL
  FROM torva_fis.apuracao_difal d
  JOIN torva_fis.apuracao_icms a ON a.id_apuracao_icms = d.id_apuracao_icms
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
 WHERE d.id_apuracao_icms = :p_id_apuracao_icms
 ORDER BY d.uf, d.id_apuracao_difal
