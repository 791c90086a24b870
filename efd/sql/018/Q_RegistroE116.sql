-- E116: the obligations of the assessment: own ICMS, FEEF, FUNDERSUL per due date and the
-- input-invoice rate differential. The company's book parameters are outer-joined: without
-- them the defaults apply. A part without amount writes nothing. 016 has no E116 switch of the
-- company for the rate differential. 015 writes the funds' and the rate differential's codes
-- fixed (revenue 11410 for the latter) and takes its input category's code alone; with the
-- company's extra-assessment switch it pays the extra-assessment debit items that E110 counts as
-- special debits in place of the inputs' differential, as E110 does.
WITH cab AS (
  SELECT a.*, e.gera_registro_e116_difal, e.gerar_registro_c197,
         coalesce(e.gera_extra_apuracao_difal_e110, 0) AS extra_difal, coalesce(e.gera_ajuste_difal_e110, 0) AS ajuste_difal,
         pl.id_tabela_obrigacao_feef, pl.id_tabela_obrigacao_fundersul, pl.id_tabela_obrigacao_difal,
         pl.codigo_receita_feef, pl.codigo_receita_fundersul, pl.codigo_receita_difal,
         to_char(a.data_final, 'MMYYYY') AS mes_ref,
         to_char(date_trunc('month', a.data_final) + interval '1 month', 'MMYYYY') AS mes_seguinte
  FROM torva_fis.apuracao_icms a
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
  LEFT JOIN LATERAL (SELECT *
                     FROM torva_fis.parametro_livros x
                     WHERE x.codigo_empresa = a.codigo_empresa
                     ORDER BY x.id_parametro_livro
                     LIMIT 1) pl ON true
  WHERE a.id_apuracao_icms = :id_apuracao_icms AND a.tipo = 'P'
),
fundos AS (
  SELECT coalesce(i.origem, 'M') AS origem, i.data_vencimento, i.valor
  FROM cab
  JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms = cab.id_apuracao_icms
  JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
  WHERE h.efd_gia = 1 AND i.origem IN ('F', 'U')
),
difal AS (
  SELECT f.valor
  FROM cab, /*CATEGORIA-018(I)*/torva_fis.efd_difal_entrada(cab.codigo_empresa, cab.data_inicial, cab.data_final,
         ARRAY(SELECT torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo)), CAST(:DATA_INICIAL AS date), CAST(:DATA_FINAL AS date))/*CATEGORIA-018(F)*/
       /*CATEGORIA-015(R) torva_fis.efd_difal_entrada_categoria(cab.codigo_empresa, cab.data_inicial, cab.data_final) CATEGORIA-015(R)*/ f
  WHERE substr(f.codigo_ajuste, 3, 2) = '70'/*ITENS-DIFAL-015(R) AND cab.extra_difal = 0 AND cab.ajuste_difal = 0
  UNION ALL
  SELECT i.valor
  FROM cab
  JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms = cab.id_apuracao_icms
  JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
  WHERE cab.extra_difal = 1 AND h.tipo = 'D' AND h.efd_gia = 1 AND coalesce(h.estorno, 0) = 0
    AND coalesce(h.extra_apuracao, 0) = 1 AND coalesce(i.origem, 'M') NOT IN ('F', 'U') ITENS-DIFAL-015(R)*/
),
linhas AS (
  SELECT 1 AS ordem, o.codigo_obrigacao AS cod_or, cab.imposto_recolher AS vl_or,
         torva_fis.efd_data(cab.data_vencimento_recolher) AS dt_vcto, cab.codigo_receita_efd AS cod_rec,
         NULL::text AS txt_compl, cab.mes_ref, NULL::date AS vencimento
  FROM cab
  LEFT JOIN torva_fis.tabela_obrigacao_icms o ON o.id_tabela_obrigacao_icms = cab.id_tabela_obrigacao_icms
  WHERE cab.imposto_recolher > 0
  UNION ALL
  SELECT 2, /*CODIGOS-018(I)*/coalesce(o.codigo_obrigacao, /*CODIGOS-018(F)*/'090'/*CODIGOS-018(I)*/)/*CODIGOS-018(F)*/, sum(f.valor), '05' || cab.mes_seguinte,
         /*CODIGOS-018(I)*/coalesce(nullif(trim(cab.codigo_receita_feef), ''), /*CODIGOS-018(F)*/'9800'/*CODIGOS-018(I)*/)/*CODIGOS-018(F)*/,
         'Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - FEEF/MT', cab.mes_ref, NULL
  FROM cab
  JOIN fundos f ON f.origem = 'F'
  LEFT JOIN torva_fis.tabela_obrigacao_icms o ON o.id_tabela_obrigacao_icms = cab.id_tabela_obrigacao_feef
  GROUP BY o.codigo_obrigacao, cab.mes_seguinte, cab.codigo_receita_feef, cab.mes_ref
  UNION ALL
  SELECT 3, /*CODIGOS-018(I)*/coalesce(o.codigo_obrigacao, /*CODIGOS-018(F)*/'090'/*CODIGOS-018(I)*/)/*CODIGOS-018(F)*/, sum(f.valor), torva_fis.efd_data(f.data_vencimento),
         /*CODIGOS-018(I)*/coalesce(nullif(trim(cab.codigo_receita_fundersul), ''), /*CODIGOS-018(F)*/'910'/*CODIGOS-018(I)*/)/*CODIGOS-018(F)*/,
         'Recolhimento da contribuição destinada ao FUNDERSUL', cab.mes_ref, f.data_vencimento
  FROM cab
  JOIN fundos f ON f.origem = 'U'
  LEFT JOIN torva_fis.tabela_obrigacao_icms o ON o.id_tabela_obrigacao_icms = cab.id_tabela_obrigacao_fundersul
  GROUP BY o.codigo_obrigacao, f.data_vencimento, cab.codigo_receita_fundersul, cab.mes_ref
  UNION ALL
  SELECT 4, /*CODIGOS-018(I)*/coalesce(o.codigo_obrigacao, /*CODIGOS-018(F)*/'090'/*CODIGOS-018(I)*/)/*CODIGOS-018(F)*/, sum(d.valor), '10' || cab.mes_seguinte,
         /*CODIGOS-018(I)*/coalesce(nullif(trim(cab.codigo_receita_difal), ''), '1141')/*CODIGOS-018(F)*//*CODIGOS-015(R) '11410' CODIGOS-015(R)*/,
         'Diferencial de Aliquota', cab.mes_ref, NULL
  FROM cab
  JOIN difal d ON true
  LEFT JOIN torva_fis.tabela_obrigacao_icms o ON o.id_tabela_obrigacao_icms = cab.id_tabela_obrigacao_difal
  WHERE /*DIFAL-E116-018(I)*/coalesce(cab.gera_registro_e116_difal, 0) = 1 AND /*DIFAL-E116-018(F)*/coalesce(cab.gerar_registro_c197, 0) = 1
  GROUP BY o.codigo_obrigacao, cab.mes_seguinte, cab.codigo_receita_difal, cab.mes_ref
)
SELECT 'E116' AS reg, cod_or, vl_or, dt_vcto, cod_rec,
       NULL::text AS num_proc, NULL::text AS ind_proc, NULL::text AS proc, txt_compl, mes_ref
FROM linhas
ORDER BY ordem, vencimento
