-- K230: the own production of the period, from production batches ('PRD'), manual production
-- postings of products moved by hand ('M') and orders of production ('P'), on lines that are
-- not processing by third parties, of orders that are not joint production, in warehouses of
-- the layout's company group. A row's start is its programming day kept inside the period, its end
-- the closing day (none when after the period). Grouped per product, process type, cost order
-- and AGRUPAMENTO (the programming month, day or order id by :tipo_agrupamento); the named
-- criteria blocks date a group by its earliest start and latest end (grouping 0) or split it by
-- its dates (groupings 1 and 2). The leftovers of deboning of the same product and programming
-- day as the written start are deducted (none elsewhere: the group stays whole). DT_FINAL_JANELA
-- is the end of the consumption window: the period end for an order still open. 015 keeps the
-- programming and closing days as they are (none when after the period) and writes QTD_ENC as a
-- plain number. 014, which has no K290, takes the joint orders too; 010 the lines of processing by
-- third parties and the reclassification orders too.
-- The text as it stands is grouping 0's. Inside a criteria block no colon may stand: switching a
-- block off doubles every colon.
WITH producao AS (
  SELECT * FROM torva_fis.efd_producao_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), CAST(:data_inicial AS date), CAST(:data_final AS date), false, /*CONJUNTA-018(I)*/ false /*CONJUNTA-018(F)*/ /*CONJUNTA-014(R) CAST(NULL AS boolean) CONJUNTA-014(R)*/
                                         /*TODAS-LINHAS-010(R), true TODAS-LINHAS-010(R)*/)
),
linhas AS (
  SELECT r.*,
         /*DATAS-018(I)*/ greatest(least(r.data_programacao, CAST(:data_final AS date)), CAST(:data_inicial AS date)) AS dt_ini,
         CASE WHEN r.data_encerramento IS NULL OR r.data_encerramento > CAST(:data_final AS date) THEN NULL
              ELSE greatest(r.data_encerramento, CAST(:data_inicial AS date)) END AS dt_fim, /*DATAS-018(F)*/
         /*DATAS-015(R) r.data_programacao AS dt_ini,
         CASE WHEN r.data_encerramento > CAST(::data_final AS date) THEN NULL ELSE r.data_encerramento END AS dt_fim, DATAS-015(R)*/
         CASE CAST(:tipo_agrupamento AS integer)
              WHEN 0 THEN to_char(r.data_programacao, 'YYYYMM')
              WHEN 1 THEN to_char(r.data_programacao, 'YYYYMMDD')
              ELSE CAST(r.id_tabela_pcp AS text) END AS agrupamento
  FROM producao r
),
grupos AS (
  SELECT x.sequencial_produto, x.codigo_produto, x.tipo_processo, x.ordem_custo, x.agrupamento,
         /*CRITERIO-A(I)*/ torva_fis.efd_data(min(x.dt_ini)) AS dt_ini_op, /*CRITERIO-A(F)*/
         /*CRITERIO-B(I)*/ torva_fis.efd_data(max(x.dt_fim)) AS dt_fin_op, /*CRITERIO-B(F)*/
         /*CRITERIO-C(R) torva_fis.efd_data(x.dt_ini) AS dt_ini_op, CRITERIO-C(R)*/
         /*CRITERIO-D(R) torva_fis.efd_data(x.dt_fim) AS dt_fin_op, CRITERIO-D(R)*/
         /*CRITERIO-E(I)*/ min(x.dt_ini) AS dt_inicio, /*CRITERIO-E(F)*/
         /*CRITERIO-F(I)*/ max(x.dt_fim) AS dt_final, /*CRITERIO-F(F)*/
         /*CRITERIO-G(R) x.dt_ini AS dt_inicio, CRITERIO-G(R)*/
         /*CRITERIO-H(R) x.dt_fim AS dt_final, CRITERIO-H(R)*/
         sum(x.qtde) AS qtde
  FROM linhas x
  GROUP BY x.sequencial_produto, x.codigo_produto, x.tipo_processo, x.ordem_custo, x.agrupamento
           /*CRITERIO-I(R) , x.dt_ini CRITERIO-I(R)*/
           /*CRITERIO-J(R) , x.dt_fim CRITERIO-J(R)*/
),
sobras AS (
  SELECT * FROM torva_fis.efd_sobras_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), CAST(:data_inicial AS date), CAST(:data_final AS date), false, /*CONJUNTA-018(I)*/ false /*CONJUNTA-018(F)*/ /*CONJUNTA-014(R) CAST(NULL AS boolean) CONJUNTA-014(R)*/)
),
k230 AS (
  SELECT gr.*, coalesce(so.qtde, 0) AS qtde_sobra, gr.qtde - coalesce(so.qtde, 0) AS qtde_enc,
         gr.ordem_custo || '-' || gr.agrupamento AS cod_doc_op
  FROM grupos gr
  LEFT JOIN sobras so ON so.sequencial_produto = gr.sequencial_produto AND so.dia = gr.dt_inicio
)
SELECT 'K230' AS reg, k.dt_ini_op, k.dt_fin_op, substr(k.cod_doc_op, 1, 30) AS cod_doc_op,
       substr(k.codigo_produto, 1, 60) AS cod_item, /*QTD-ENC-018(I)*/ torva_fis.efd_quantidade(k.qtde_enc, 3) /*QTD-ENC-018(F)*/ /*QTD-ENC-015(R) k.qtde_enc QTD-ENC-015(R)*/ AS qtd_enc,
       k.tipo_processo, torva_fis.efd_quantidade(k.qtde, 3) AS qtde, torva_fis.efd_quantidade(k.qtde_sobra, 3) AS qtde_sobra,
       k.agrupamento, k.dt_inicio, k.dt_final, coalesce(k.dt_final, CAST(:data_final AS date)) AS dt_final_janela,
       k.qtde_enc, k.codigo_produto,
       'Q_RegistroK235_DESOSSA - Não localizado ;' || to_char(k.dt_inicio, 'DD/MM/YYYY') || ';'
         || coalesce(to_char(k.dt_final, 'DD/MM/YYYY'), '') || ';' || CAST(:codigo_empresa AS integer) || ';'
         || k.codigo_produto || ';' || replace(CAST(trim_scale(k.qtde_enc) AS text), '.', ',') || '; '
         || k.cod_doc_op || '; ' || k.agrupamento AS auditoria
FROM k230 k
ORDER BY k.cod_doc_op COLLATE "C", k.dt_ini_op, k.codigo_produto COLLATE "C"
