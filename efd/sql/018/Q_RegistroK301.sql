-- K301: per K300 day, the products of the joint orders by third parties closed that day.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
pais AS (SELECT * FROM unnest(CAST(:data_encerramento AS date[])) WITH ORDINALITY AS x(dia, ordem))
SELECT 'K301' AS reg, substr(p.codigo_produto, 1, 60) AS cod_item, torva_fis.efd_quantidade(sum(i.quantidade_produzida), 3) AS qtd,
       x.ordem AS ordem_pai
FROM pais x
JOIN torva_pcp.tabela_pcp t ON t.data_encerramento = x.dia AND t.producao_conjunta = 1
JOIN torva_pcp.linha_producao lp ON lp.id_linha_producao = t.id_linha_producao AND lp.tipo_processo = 'B'
JOIN grupo g ON g.codigo_empresa = lp.codigo_empresa
JOIN torva_pcp.item_tabela_pcp i ON i.id_tabela_pcp = t.id_tabela_pcp
JOIN torva_ven.produto p ON p.sequencial_produto = i.sequencial_produto
WHERE p.movimentacao_producao = 'M' OR t.origem = 'B'
GROUP BY x.ordem, p.codigo_produto
ORDER BY x.ordem, p.codigo_produto COLLATE "C"
