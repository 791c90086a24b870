-- K290: joint production of the period, one line per process type, cost order and AGRUPAMENTO
-- (the programming month, day or order id by :tipo_agrupamento), dated by the criteria blocks
-- as K230 is: the programming day as it is, the closing day unless after the period end (017
-- keeps both inside the period, as K230 does).
-- DT_FINAL_JANELA ends the consumption window: the period end for an order still open. The text
-- as it stands is grouping 0's; no colon may stand inside a criteria block.
WITH linhas AS (
  SELECT r.*,
         /*DATAS-018(I)*/ r.data_programacao AS dt_ini,
         CASE WHEN r.data_encerramento > CAST(:data_final AS date) THEN NULL ELSE r.data_encerramento END AS dt_fim, /*DATAS-018(F)*/
         /*DATAS-017(R) greatest(least(r.data_programacao, CAST(::data_final AS date)), CAST(::data_inicial AS date)) AS dt_ini,
         CASE WHEN r.data_encerramento IS NULL OR r.data_encerramento > CAST(::data_final AS date) THEN NULL
              ELSE greatest(r.data_encerramento, CAST(::data_inicial AS date)) END AS dt_fim, DATAS-017(R)*/
         CASE CAST(:tipo_agrupamento AS integer)
              WHEN 0 THEN to_char(r.data_programacao, 'YYYYMM')
              WHEN 1 THEN to_char(r.data_programacao, 'YYYYMMDD')
              ELSE CAST(r.id_tabela_pcp AS text) END AS agrupamento
  FROM torva_fis.efd_producao_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), CAST(:data_inicial AS date), CAST(:data_final AS date),
                                false, true) r
),
grupos AS (
  SELECT DISTINCT x.tipo_processo, x.ordem_custo, x.agrupamento,
         /*CRITERIO-A(I)*/ torva_fis.efd_data(min(x.dt_ini)) AS dt_ini_op, /*CRITERIO-A(F)*/
         /*CRITERIO-B(I)*/ torva_fis.efd_data(max(x.dt_fim)) AS dt_fin_op, /*CRITERIO-B(F)*/
         /*CRITERIO-C(R) torva_fis.efd_data(x.dt_ini) AS dt_ini_op, CRITERIO-C(R)*/
         /*CRITERIO-D(R) torva_fis.efd_data(x.dt_fim) AS dt_fin_op, CRITERIO-D(R)*/
         /*CRITERIO-E(I)*/ min(x.dt_ini) AS dt_inicio, /*CRITERIO-E(F)*/
         /*CRITERIO-F(I)*/ max(x.dt_fim) AS dt_final, /*CRITERIO-F(F)*/
         /*CRITERIO-G(R) x.dt_ini AS dt_inicio, CRITERIO-G(R)*/
         /*CRITERIO-H(R) x.dt_fim AS dt_final, CRITERIO-H(R)*/
         x.ordem_custo || '-' || x.agrupamento AS cod_doc_op
  FROM linhas x
  GROUP BY x.tipo_processo, x.ordem_custo, x.agrupamento
           /*CRITERIO-I(R) , x.dt_ini CRITERIO-I(R)*/
           /*CRITERIO-J(R) , x.dt_fim CRITERIO-J(R)*/
)
SELECT 'K290' AS reg, g.dt_ini_op, g.dt_fin_op, substr(g.cod_doc_op, 1, 30) AS cod_doc_op, g.agrupamento, g.dt_inicio,
       g.dt_final, coalesce(g.dt_final, CAST(:data_final AS date)) AS dt_final_janela
FROM grupos g
ORDER BY g.cod_doc_op COLLATE "C", g.dt_ini_op
