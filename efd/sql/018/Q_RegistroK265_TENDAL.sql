-- K265 from quartering: per K260 row, the batches of its product and its own order produced
-- within its window from quarters of carcasses, in warehouses of the layout's company group; per
-- carcass species product the batches' weight; nothing is returned.
WITH pais AS (
  SELECT * FROM unnest(CAST(:dt_inicio AS date[]), CAST(:dt_final_janela AS date[]), CAST(:id_tabela_pcp AS bigint[]),
                       CAST(:codigo_produto AS text[]))
    WITH ORDINALITY AS x(dt_inicio, dt_final, id_tabela_pcp, codigo_produto, ordem)
)
SELECT 'K265' AS reg, substr(q.codigo_especie, 1, 60) AS cod_item, torva_fis.efd_quantidade(sum(q.peso), 3) AS qtd_cons,
       '0' AS qtd_ret, x.ordem AS ordem_pai
FROM pais x
CROSS JOIN LATERAL torva_fis.efd_tendal_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), x.dt_inicio, x.dt_final, false) q
WHERE q.id_tabela_pcp = x.id_tabela_pcp AND q.codigo_produto = x.codigo_produto
GROUP BY x.ordem, q.codigo_especie
ORDER BY x.ordem, q.codigo_especie COLLATE "C"
