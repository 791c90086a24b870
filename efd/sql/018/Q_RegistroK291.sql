-- K291: per K290 row, the products of the joint production groups of its COD_DOC_OP (grouped
-- and dated as K290, per product), summed per product; QTD before the leftovers, as a plain
-- number; QTDE_ENC less the leftovers of the product on the group's start day. The text as it
-- stands is grouping 0's; no colon may stand inside a criteria block.
WITH pais AS (SELECT * FROM unnest(CAST(:cod_doc_op AS text[])) WITH ORDINALITY AS p(cod_doc_op, ordem)),
linhas AS (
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
  FROM torva_fis.efd_producao_k(CAST(:codigo_empresa AS integer), CAST(:data_inicial AS date), CAST(:data_final AS date),
                                false, true) r
),
grupos AS (
  SELECT x.sequencial_produto, x.codigo_produto, x.ordem_custo || '-' || x.agrupamento AS cod_doc_op,
         /*CRITERIO-E(I)*/ min(x.dt_ini) AS dt_inicio, /*CRITERIO-E(F)*/
         /*CRITERIO-G(R) x.dt_ini AS dt_inicio, CRITERIO-G(R)*/
         sum(x.qtde) AS qtde
  FROM linhas x
  GROUP BY x.sequencial_produto, x.codigo_produto, x.tipo_processo, x.ordem_custo, x.agrupamento
           /*CRITERIO-I(R) , x.dt_ini CRITERIO-I(R)*/
           /*CRITERIO-J(R) , x.dt_fim CRITERIO-J(R)*/
),
sobras AS (
  SELECT * FROM torva_fis.efd_sobras_k(CAST(:codigo_empresa AS integer), CAST(:data_inicial AS date),
                                       CAST(:data_final AS date), false, true)
)
SELECT 'K291' AS reg, substr(g.codigo_produto, 1, 60) AS cod_item,
       replace(CAST(trim_scale(sum(g.qtde)) AS text), '.', ',') AS qtd, p.ordem AS ordem_pai,
       sum(g.qtde - coalesce(s.qtde, 0)) AS qtde_enc, p.cod_doc_op
FROM pais p
JOIN grupos g ON g.cod_doc_op = p.cod_doc_op
LEFT JOIN sobras s ON s.sequencial_produto = g.sequencial_produto AND s.dia = g.dt_inicio
GROUP BY p.ordem, p.cod_doc_op, g.codigo_produto
ORDER BY p.ordem, g.codigo_produto COLLATE "C"
