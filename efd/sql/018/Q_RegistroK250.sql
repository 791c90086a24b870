-- K250: production by third parties, per closing day and product: the items of the orders on
-- lines of type 'B' of the layout's company group closed in the period, not joint production, of
-- products moved by hand ('M') or of orders of origin 'B'. 014, which has no K300, takes joint
-- orders too.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g)
SELECT 'K250' AS reg, torva_fis.efd_data(k.data_encerramento) AS dt_prod, substr(k.codigo_produto, 1, 60) AS cod_item,
       torva_fis.efd_quantidade(k.qtde, 3) AS qtd, k.data_encerramento, k.codigo_produto
FROM (SELECT t.data_encerramento, p.codigo_produto, sum(i.quantidade_produzida) AS qtde
      FROM torva_pcp.tabela_pcp t
      JOIN torva_pcp.linha_producao lp ON lp.id_linha_producao = t.id_linha_producao AND lp.tipo_processo = 'B'
      JOIN grupo g ON g.codigo_empresa = lp.codigo_empresa
      JOIN torva_pcp.item_tabela_pcp i ON i.id_tabela_pcp = t.id_tabela_pcp
      JOIN torva_ven.produto p ON p.sequencial_produto = i.sequencial_produto
      WHERE t.data_encerramento BETWEEN :data_inicial AND :data_final
        /*CONJUNTA-018(I)*/ AND coalesce(t.producao_conjunta, 0) = 0 /*CONJUNTA-018(F)*/
        AND (p.movimentacao_producao = 'M' OR t.origem = 'B')
      GROUP BY t.data_encerramento, p.codigo_produto) k
ORDER BY k.data_encerramento, k.codigo_produto COLLATE "C"
