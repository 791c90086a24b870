-- K292 from deboning: per K290 row, the deboning weighings within its window of joint orders
-- with a family on lines of the layout's company group, not of a leftover batch, of input products
-- of the raw-material group of one of its own K291 products that has a technical sheet; per
-- input product the weight.
WITH pais AS (
  SELECT * FROM unnest(CAST(:dt_inicio AS date[]), CAST(:dt_final_janela AS date[]), CAST(:cod_doc_op AS text[]))
    WITH ORDINALITY AS x(dt_inicio, dt_final, cod_doc_op, ordem)
),
itens AS (
  SELECT DISTINCT c.cod_doc_op, p.id_grupo_materia_prima
  FROM torva_fis.efd_conjunta_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), CAST(:data_inicial AS date), CAST(:data_final AS date),
                                CAST(:tipo_agrupamento AS integer), false) c
  JOIN torva_ven.produto p ON p.codigo_produto = c.codigo_produto AND p.id_ficha_tecnica IS NOT NULL
)
SELECT 'K292' AS reg, substr(d.codigo_produto, 1, 60) AS cod_item, torva_fis.efd_quantidade(round(sum(d.peso), 6), 3) AS qtd,
       x.ordem AS ordem_pai
FROM pais x
CROSS JOIN LATERAL torva_fis.efd_desossa_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), x.dt_inicio, x.dt_final, true) d
WHERE EXISTS (SELECT 1 FROM itens i WHERE i.cod_doc_op = x.cod_doc_op AND i.id_grupo_materia_prima = d.id_grupo_materia_prima)
GROUP BY x.ordem, d.codigo_produto
ORDER BY x.ordem, d.codigo_produto COLLATE "C"
