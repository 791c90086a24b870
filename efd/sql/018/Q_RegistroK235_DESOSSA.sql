-- K235 from deboning: per K230 row (its window, product and quantity produced), the deboning
-- weighings moved within the window for orders with a family, not joint production, on lines of
-- the registration group, that are not of a leftover batch, of input products of the produced
-- product's raw-material group other than itself. Each input consumes the produced quantity in
-- the share of its weight in the weight of all inputs.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, 'R') g),
pais AS (
  SELECT * FROM unnest(CAST(:dt_inicio AS date[]), CAST(:dt_final_janela AS date[]), CAST(:codigo_produto AS text[]),
                       CAST(:qtde_enc AS numeric[])) WITH ORDINALITY AS x(dt_inicio, dt_final, codigo_produto, qtde_enc, ordem)
),
entradas AS (
  SELECT x.ordem, x.dt_inicio, x.qtde_enc, pe.codigo_produto, sum(d.peso) AS peso, max(CAST(d.data AS date)) AS dia
  FROM pais x
  JOIN torva_ven.produto pk ON pk.codigo_produto = x.codigo_produto
  JOIN torva_ven.produto pe ON pe.id_grupo_materia_prima = pk.id_grupo_materia_prima AND pe.codigo_produto <> pk.codigo_produto
  JOIN torva_pec.pesagem_desossa d ON d.sequencial_produto = pe.sequencial_produto
   AND CAST(d.data AS date) BETWEEN x.dt_inicio AND x.dt_final
  JOIN torva_pcp.ordem_producao o ON o.id_ordem_producao = d.id_ordem_producao
  JOIN torva_pcp.tabela_pcp t ON t.id_tabela_pcp = o.id_tabela_pcp
   AND t.id_familia IS NOT NULL AND coalesce(t.producao_conjunta, 0) = 0
  JOIN torva_pcp.linha_producao lp ON lp.id_linha_producao = t.id_linha_producao
  JOIN grupo g ON g.codigo_empresa = lp.codigo_empresa
  WHERE NOT EXISTS (SELECT 1 FROM torva_pcp.lote_entrada l
                    JOIN torva_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote
                    WHERE l.id_lote_entrada = d.id_lote_entrada AND pl.sobra_producao = 1)
  GROUP BY x.ordem, x.dt_inicio, x.qtde_enc, pe.codigo_produto
)
SELECT 'K235' AS reg, torva_fis.efd_data(greatest(e.dia, e.dt_inicio)) AS dt_saida,
       substr(e.codigo_produto, 1, 60) AS cod_item,
       torva_fis.efd_quantidade(round(e.qtde_enc * e.peso / nullif(sum(e.peso) OVER (PARTITION BY e.ordem), 0), 6), 3) AS qtd,
       ' ' AS cod_ins_subst, e.ordem AS ordem_pai
FROM entradas e
ORDER BY e.ordem, e.codigo_produto COLLATE "C"
