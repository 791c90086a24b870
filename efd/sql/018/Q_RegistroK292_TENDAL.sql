-- K292 from quartering: per K290 row, the batches of its own K291 products produced within its
-- window from quarters of carcasses, of joint orders, in warehouses of the layout's company group;
-- per carcass species product the batches' weight.
WITH pais AS (
  SELECT * FROM unnest(CAST(:dt_inicio AS date[]), CAST(:dt_final_janela AS date[]), CAST(:cod_doc_op AS text[]))
    WITH ORDINALITY AS x(dt_inicio, dt_final, cod_doc_op, ordem)
),
itens AS (
  SELECT DISTINCT c.cod_doc_op, c.codigo_produto
  FROM torva_fis.efd_conjunta_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), CAST(:data_inicial AS date), CAST(:data_final AS date),
                                CAST(:tipo_agrupamento AS integer), false) c
)
SELECT 'K292' AS reg, substr(q.codigo_especie, 1, 60) AS cod_item, torva_fis.efd_quantidade(sum(q.peso), 3) AS qtd,
       x.ordem AS ordem_pai
FROM pais x
CROSS JOIN LATERAL torva_fis.efd_tendal_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), x.dt_inicio, x.dt_final, true) q
WHERE EXISTS (SELECT 1 FROM itens i WHERE i.cod_doc_op = x.cod_doc_op AND i.codigo_produto = q.codigo_produto)
GROUP BY x.ordem, q.codigo_especie
ORDER BY x.ordem, q.codigo_especie COLLATE "C"
