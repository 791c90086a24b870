-- The ST book of an assessment closed in the database: one row per state as closing wrote it.
SELECT st.id_apuracao_icms AS ID_APURACAO_ICMS, st.id_apuracao_icms_st AS ID_APURACAO_ICMS_ST, st.uf AS UF,
       st.codigo_receita_efd AS CODIGO_RECEITA_EFD, st.id_tabela_obrigacao_icms AS ID_TABELA_OBRIGACAO_ICMS,
       st.data_vencimento_recolher AS DATA_VENCIMENTO_RECOLHER,
       upper(session_user::text) AS USUARIO,
       e.razao_social AS RAZAO_SOCIAL,
       translate(trim(e.cgc), '.-/\;', '') AS CGC,
       translate(trim(e.inscricao_estadual), '.-/\;', '') AS INSCRICAO_ESTADUAL,
       coalesce(st.valor_saida, 0) AS VALOR_IMPOSTO_ICMS_DEBITO,
       coalesce(st.outro_debito, 0) AS OUTROS_DEBITOS_ICMS,
       coalesce(st.estorno_credito, 0) AS ESTORNOS_CREDITO_ICMS,
       coalesce(st.total_debito, 0) AS TOTAL_DEBITO_IMPOSTO_ICMS,
       coalesce(st.valor_entrada, 0) AS VALOR_IMPOSTO_ICMS_CREDITO,
       coalesce(st.outro_credito, 0) AS OUTROS_CREDITO_ICMS,
       coalesce(st.estorno_debito, 0) AS ESTORNOS_DEBITO_ICMS,
       coalesce(st.valor_entrada, 0) + coalesce(st.estorno_debito, 0) + coalesce(st.outro_credito, 0) AS SUBTOTAL_ICMS,
       coalesce(st.saldo_credor_periodo_anterior, 0) AS SALDO_CREDOR_ICMS,
       coalesce(st.valor_devolucao_icms_st, 0) AS VALOR_DEVOLUCAO_ICMS,
       coalesce(st.total_credito, 0) AS TOTAL_CREDITO_IMPOSTO_ICMS,
       coalesce(st.saldo_devedor, 0) AS SALDO_DEVEDOR_ICMS,
       coalesce(st.deducao, 0) AS DEDUCAO_ICMS,
       coalesce(st.imposto_recolher, 0) AS IMPOSTO_RECOLHER_ICMS,
       coalesce(st.saldo_credor_transportar, 0) AS SALDOCR_TRANS_SEGUINTE_ICMS
  FROM torva_fis.apuracao_icms_st st
  JOIN torva_fis.apuracao_icms a ON a.id_apuracao_icms = st.id_apuracao_icms
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
 WHERE st.id_apuracao_icms = :p_id_apuracao_icms
 ORDER BY st.uf, st.id_apuracao_icms_st
