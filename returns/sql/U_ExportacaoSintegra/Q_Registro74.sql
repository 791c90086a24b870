-- Type 74: the stock of every product at the base date in each company of the registration group
-- that has commercial parameters, valued at that company's stock price table; stock above 0 only.
SELECT p.codigo_produto, g.codigo_empresa, e.estoque AS quantidade,
       e.estoque * pkg_ajuste_preco_item.preco_calculado_data(pa.tabela_preco_estoque, p.sequencial_produto,
                                                              CAST(:data_base AS timestamp)) AS valor
  FROM torva_ven.produto p
  JOIN torva_mat.material m ON m.codigo_material = p.codigo_material
 CROSS JOIN unnest(CAST(:grupo AS bigint[])) AS g(codigo_empresa)
  JOIN torva_ven.parametros pa ON pa.codigo_empresa = g.codigo_empresa
 CROSS JOIN LATERAL (SELECT torva_mat.estoque_atual(m.codigo_material, CAST(:data_base AS timestamp),
                                                    g.codigo_empresa) AS estoque) e
 WHERE e.estoque > 0
 ORDER BY p.codigo_produto, g.codigo_empresa, p.sequencial_produto
