-- K292 from offal: per K290 row and, in K291's order, per each of its K291 products (one with a
-- technical sheet), the heads of each raw material received from slaughter of the product's
-- raw-material group in the share its quantity (less leftovers) has of the group's joint
-- production in the K290 window.
WITH pais AS (
  SELECT * FROM unnest(CAST(:dt_inicio AS date[]), CAST(:dt_final_janela AS date[]), CAST(:cod_doc_op AS text[]))
    WITH ORDINALITY AS x(dt_inicio, dt_final, cod_doc_op, ordem)
),
k291 AS (
  SELECT c.cod_doc_op, c.codigo_produto, sum(c.qtde_enc) AS qtde_enc
  FROM torva_fis.efd_conjunta_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), CAST(:data_inicial AS date), CAST(:data_final AS date),
                                CAST(:tipo_agrupamento AS integer), CAST(:tipo_agrupamento AS integer) <> 0) c
  GROUP BY c.cod_doc_op, c.codigo_produto
)
SELECT 'K292' AS reg, substr(m.codigo_produto, 1, 60) AS cod_item, torva_fis.efd_quantidade(m.qtde, 3) AS qtd,
       x.ordem AS ordem_pai
FROM pais x
JOIN k291 k ON k.cod_doc_op = x.cod_doc_op
CROSS JOIN LATERAL torva_fis.efd_miudos_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), x.dt_inicio, x.dt_final, k.codigo_produto,
                                          k.qtde_enc, true) m
ORDER BY x.ordem, k.codigo_produto COLLATE "C", m.codigo_produto COLLATE "C"
