-- E116: the obligations of the principal assessments E110 sums, as the closed assessment's
-- payment data give them: the ICMS to pay with the assessment's obligation, due date and revenue
-- code, and the special debits (the debits kept out of the balance) per kind with the company's
-- book parameters: FEEF and FUNDERSUL as their funds, every other one (the inputs' rate
-- differential) as the rate differential. So E116 adds up to VL_ICMS_RECOLHER plus DEB_ESP.
-- 002 and 003 write no MES_REF (9 fields).
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
cab AS (
  SELECT a.id_apuracao_icms, a.imposto_recolher, a.data_vencimento_recolher, a.codigo_receita_efd,
         a.id_tabela_obrigacao_icms, pl.id_tabela_obrigacao_feef, pl.id_tabela_obrigacao_fundersul,
         pl.id_tabela_obrigacao_difal, pl.codigo_receita_feef, pl.codigo_receita_fundersul, pl.codigo_receita_difal,
         to_char(a.data_final, 'MMYYYY') AS mes_ref,
         to_char(date_trunc('month', a.data_final) + interval '1 month', 'MMYYYY') AS mes_seguinte
  FROM torva_fis.apuracao_icms a
  LEFT JOIN LATERAL (SELECT * FROM torva_fis.parametro_livros x
                     WHERE x.codigo_empresa = a.codigo_empresa
                     ORDER BY x.id_parametro_livro LIMIT 1) pl ON true
  WHERE a.tipo = 'P' AND a.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    AND a.data_inicial >= CAST(:data_inicial AS date)
    AND a.data_final <= (date_trunc('month', CAST(:data_final AS date)) + interval '1 month - 1 day')::date
),
especiais AS (
  SELECT cab.id_apuracao_icms, CASE WHEN i.origem IN ('F', 'U') THEN i.origem ELSE 'D' END AS tipo,
         CASE WHEN i.origem = 'U' THEN i.data_vencimento END AS vencimento, i.valor
  FROM cab
  JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms = cab.id_apuracao_icms
  JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
  WHERE h.tipo = 'D' AND h.estorno = 0 AND coalesce(h.extra_apuracao, 0) = 1
),
linhas AS (
  SELECT cab.id_apuracao_icms, 1 AS ordem, o.codigo_obrigacao AS cod_or, cab.imposto_recolher AS vl_or,
         torva_fis.efd_data(cab.data_vencimento_recolher) AS dt_vcto, cab.codigo_receita_efd AS cod_rec,
         NULL::text AS txt_compl, cab.mes_ref, cab.data_vencimento_recolher AS vencimento
  FROM cab
  LEFT JOIN torva_fis.tabela_obrigacao_icms o ON o.id_tabela_obrigacao_icms = cab.id_tabela_obrigacao_icms
  WHERE cab.imposto_recolher > 0
  UNION ALL
  SELECT cab.id_apuracao_icms, CASE x.tipo WHEN 'F' THEN 2 WHEN 'U' THEN 3 ELSE 4 END,
         coalesce(o.codigo_obrigacao, '090'), sum(x.valor),
         CASE WHEN x.tipo = 'U' THEN torva_fis.efd_data(x.vencimento)
              WHEN x.tipo = 'F' THEN '05' || cab.mes_seguinte ELSE '10' || cab.mes_seguinte END,
         CASE x.tipo WHEN 'F' THEN coalesce(nullif(trim(cab.codigo_receita_feef), ''), '9800')
                     WHEN 'U' THEN coalesce(nullif(trim(cab.codigo_receita_fundersul), ''), '910')
                     ELSE coalesce(nullif(trim(cab.codigo_receita_difal), ''), '1141') END,
         CASE x.tipo WHEN 'F' THEN 'Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - FEEF/MT'
                     WHEN 'U' THEN 'Recolhimento da contribuição destinada ao FUNDERSUL'
                     ELSE 'Diferencial de Aliquota' END,
         cab.mes_ref, x.vencimento
  FROM cab
  JOIN especiais x ON x.id_apuracao_icms = cab.id_apuracao_icms
  LEFT JOIN torva_fis.tabela_obrigacao_icms o
    ON o.id_tabela_obrigacao_icms = CASE x.tipo WHEN 'F' THEN cab.id_tabela_obrigacao_feef
                                                WHEN 'U' THEN cab.id_tabela_obrigacao_fundersul
                                                ELSE cab.id_tabela_obrigacao_difal END
  GROUP BY cab.id_apuracao_icms, x.tipo, x.vencimento, o.codigo_obrigacao, cab.mes_seguinte, cab.mes_ref,
           cab.codigo_receita_feef, cab.codigo_receita_fundersul, cab.codigo_receita_difal
  HAVING sum(x.valor) > 0
)
SELECT 'E116' AS reg, cod_or, torva_fis.efd_valor(vl_or) AS vl_or, dt_vcto, cod_rec,
       NULL::text AS num_proc, NULL::text AS ind_proc, NULL::text AS proc, txt_compl, mes_ref
FROM linhas
ORDER BY id_apuracao_icms, ordem, vencimento
