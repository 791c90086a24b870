-- K260: reprocessing and repair of the period (batches 'REP', postings of orders 'R'), one line
-- per product, process type, cost order, AGRUPAMENTO and order, dated by the criteria blocks as
-- K230 is: the programming day as it is, the closing day unless after the period end (017
-- keeps both inside the period, as K230 does). The leftovers of the product on the start day
-- are deducted (none elsewhere: the line stays whole). QTD_SAIDA is the weight of the deboned
-- batches of the product in the order, else the quantity returned. DT_FINAL_JANELA ends the
-- consumption window: the period end for an order still open. The text as it stands is
-- grouping 0's; no colon may stand inside a criteria block.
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
                                true, false) r
),
grupos AS (
  SELECT x.id_tabela_pcp, x.sequencial_produto, x.codigo_produto, x.ordem_custo || '-' || x.agrupamento AS cod_doc_op,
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
  GROUP BY x.id_tabela_pcp, x.sequencial_produto, x.codigo_produto, x.tipo_processo, x.ordem_custo, x.agrupamento
           /*CRITERIO-I(R) , x.dt_ini CRITERIO-I(R)*/
           /*CRITERIO-J(R) , x.dt_fim CRITERIO-J(R)*/
),
k260 AS (
  SELECT g.*, g.qtde - coalesce(s.qtde, 0) AS qtde_enc,
         (SELECT sum(l.peso)
          FROM torva_pcp.lote_entrada l
          WHERE l.sequencial_produto = g.sequencial_produto
            AND l.id_lote_entrada IN (SELECT d.id_lote_entrada
                                      FROM torva_pec.pesagem_desossa d
                                      JOIN torva_pcp.ordem_producao o ON o.id_ordem_producao = d.id_ordem_producao
                                      WHERE o.id_tabela_pcp = g.id_tabela_pcp)) AS peso_desossa
  FROM grupos g
  LEFT JOIN torva_fis.efd_sobras_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), CAST(:data_inicial AS date), CAST(:data_final AS date),
                                   true, false) s
    ON s.sequencial_produto = g.sequencial_produto AND s.dia = g.dt_inicio
)
SELECT 'K260' AS reg, CAST(k.id_tabela_pcp AS text) AS cod_op_os, substr(k.codigo_produto, 1, 60) AS cod_item,
       k.dt_ini_op AS dt_saida, torva_fis.efd_quantidade(coalesce(k.peso_desossa, k.qtde_enc), 3) AS qtd_saida,
       k.dt_fin_op AS dt_ret, torva_fis.efd_quantidade(k.qtde_enc, 3) AS qtd_ret,
       k.id_tabela_pcp, k.dt_inicio, k.dt_final, coalesce(k.dt_final, CAST(:data_final AS date)) AS dt_final_janela,
       k.qtde_enc, k.codigo_produto
FROM k260 k
ORDER BY k.cod_doc_op COLLATE "C", k.dt_ini_op, k.codigo_produto COLLATE "C"
