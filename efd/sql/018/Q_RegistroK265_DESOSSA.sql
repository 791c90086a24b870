-- K265 from deboning: per K260 row, the deboning weighings within its window of its own order
-- (reprocessing), of input products of the raw-material group of its product (one with a
-- technical sheet), itself included; each input consumes the returned quantity in the share of
-- its weight; nothing is returned.
WITH pais AS (
  SELECT * FROM unnest(CAST(:dt_inicio AS date[]), CAST(:dt_final_janela AS date[]), CAST(:id_tabela_pcp AS bigint[]),
                       CAST(:codigo_produto AS text[]), CAST(:qtde_enc AS numeric[]))
    WITH ORDINALITY AS x(dt_inicio, dt_final, id_tabela_pcp, codigo_produto, qtde_enc, ordem)
),
entradas AS (
  SELECT x.ordem, x.qtde_enc, d.codigo_produto, sum(d.peso) AS peso
  FROM pais x
  JOIN torva_ven.produto pk ON pk.codigo_produto = x.codigo_produto AND pk.id_ficha_tecnica IS NOT NULL
  CROSS JOIN LATERAL torva_fis.efd_desossa_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), x.dt_inicio, x.dt_final, false) d
  WHERE d.id_tabela_pcp = x.id_tabela_pcp AND d.operacao = 'R' AND d.id_grupo_materia_prima = pk.id_grupo_materia_prima
  GROUP BY x.ordem, x.qtde_enc, d.codigo_produto
)
SELECT 'K265' AS reg, substr(e.codigo_produto, 1, 60) AS cod_item,
       torva_fis.efd_quantidade(round(e.qtde_enc * e.peso / nullif(sum(e.peso) OVER (PARTITION BY e.ordem), 0), 6), 3) AS qtd_cons,
       '0' AS qtd_ret, e.ordem AS ordem_pai
FROM entradas e
ORDER BY e.ordem, e.codigo_produto COLLATE "C"
