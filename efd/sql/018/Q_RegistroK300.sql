-- K300: the days on which joint production by third parties closed: orders on lines of type
-- 'B' of the layout's company group, joint production, closed in the period, with items of
-- products moved by hand ('M') or of origin 'B'.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g)
SELECT DISTINCT 'K300' AS reg, torva_fis.efd_data(t.data_encerramento) AS dt_prod, t.data_encerramento
FROM torva_pcp.tabela_pcp t
JOIN torva_pcp.linha_producao lp ON lp.id_linha_producao = t.id_linha_producao AND lp.tipo_processo = 'B'
JOIN grupo g ON g.codigo_empresa = lp.codigo_empresa
JOIN torva_pcp.item_tabela_pcp i ON i.id_tabela_pcp = t.id_tabela_pcp
JOIN torva_ven.produto p ON p.sequencial_produto = i.sequencial_produto
WHERE t.data_encerramento BETWEEN :data_inicial AND :data_final
  AND t.producao_conjunta = 1
  AND (p.movimentacao_producao = 'M' OR t.origem = 'B')
ORDER BY t.data_encerramento
