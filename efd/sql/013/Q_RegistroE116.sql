-- E116 of layout 013: the obligations of the assessment: own ICMS, FEEF and FUNDERSUL per due
-- date, the funds' codes fixed, over the items of every historic code. The 2019 layout has no
-- obligation of the input-invoice rate differential (012: no FUNDERSUL either); the debits of
-- extra-assessment historic codes that E110 counts as special debits (as the rate differential
-- the assessment books so) are paid as the rate differential. A part without amount writes
-- nothing. 009 writes the own ICMS alone; 010 the own ICMS and the extra-assessment debits.
WITH cab AS (
  SELECT a.*,
         to_char(a.data_final, 'MMYYYY') AS mes_ref,
         to_char(date_trunc('month', a.data_final) + interval '1 month', 'MMYYYY') AS mes_seguinte
  FROM torva_fis.apuracao_icms a
  WHERE a.id_apuracao_icms = :id_apuracao_icms AND a.tipo = 'P'
),
fundos AS (
  SELECT i.origem, i.data_vencimento, i.valor
  FROM cab
  JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms = cab.id_apuracao_icms
  JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
  WHERE i.origem IN ('F', 'U')/*FUNDOS-011(R) AND false FUNDOS-011(R)*/
),
linhas AS (
  SELECT 1 AS ordem, o.codigo_obrigacao AS cod_or, cab.imposto_recolher AS vl_or,
         torva_fis.efd_data(cab.data_vencimento_recolher) AS dt_vcto, cab.codigo_receita_efd AS cod_rec,
         NULL::text AS txt_compl, cab.mes_ref, NULL::date AS vencimento
  FROM cab
  LEFT JOIN torva_fis.tabela_obrigacao_icms o ON o.id_tabela_obrigacao_icms = cab.id_tabela_obrigacao_icms
  WHERE cab.imposto_recolher > 0
  UNION ALL
  SELECT 2, '090', sum(f.valor), '05' || cab.mes_seguinte, '9800',
         'Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - FEEF/MT', cab.mes_ref, NULL
  FROM cab
  JOIN fundos f ON f.origem = 'F'
  GROUP BY cab.mes_seguinte, cab.mes_ref
  /*FUNDERSUL-013(I)*/
  UNION ALL
  SELECT 3, '090', sum(f.valor), torva_fis.efd_data(f.data_vencimento), '910',
         'Recolhimento da contribuição destinada ao FUNDERSUL', cab.mes_ref, f.data_vencimento
  FROM cab
  JOIN fundos f ON f.origem = 'U'
  GROUP BY f.data_vencimento, cab.mes_ref
  /*FUNDERSUL-013(F)*/
  /*EXTRA-013(I)*/
  UNION ALL
  SELECT 4, '090', sum(i.valor), '10' || cab.mes_seguinte, '11410', 'Diferencial de Aliquota', cab.mes_ref, NULL
  FROM cab
  JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms = cab.id_apuracao_icms
  JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
  WHERE h.tipo = 'D' AND coalesce(h.estorno, 0) = 0 AND coalesce(h.extra_apuracao, 0) = 1
    AND coalesce(i.origem, 'M') <> 'F'/*FUNDERSUL-013(I)*/ AND coalesce(i.origem, 'M') <> 'U'/*FUNDERSUL-013(F)*/
  GROUP BY cab.mes_seguinte, cab.mes_ref
  HAVING sum(i.valor) > 0
  /*EXTRA-013(F)*/
)
SELECT 'E116' AS reg, cod_or, vl_or, dt_vcto, cod_rec,
       NULL::text AS num_proc, NULL::text AS ind_proc, NULL::text AS proc, txt_compl, mes_ref
FROM linhas
ORDER BY ordem, vencimento
