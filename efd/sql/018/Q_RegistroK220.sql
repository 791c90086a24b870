-- K220: reclassifications of the period between items of the layout's company group, five kinds
-- (ORIGEM_DADOS), each summed per origin, destination and day, the sum being both quantities:
-- composed items of input invoices ('NF'), raw-material transformations of livestock settled
-- per slaughter-batch price ('MP GADO', materials), products shipped as other products
-- ('Expedição'), reclassification orders ('OP') and product transformations. In each kind the
-- material named must be of an EFD item type '00' to '05' or '10'. An origin equal to its
-- destination is no reclassification. The composed items of a note are dated by its entry
-- (015: by its issue, the note still chosen by its entry in the period). 013 writes each stock
-- posting of a composed item as a line of its own; 012 has no product transformations, 010 no
-- reclassification orders.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
tipos AS (
  SELECT m.codigo_material
  FROM torva_mat.material m
  JOIN torva_fis.tipo_item_efd t ON t.id_tipo_item_efd = m.id_tipo_item_efd
   AND t.codigo_tipo_efd IN ('00', '01', '02', '03', '04', '05', '10')
),
gado AS (
  SELECT ce.tipo, ce.id_lote_abate_preco, ce.data_saldo, ce.codigo_material, sum(ce.quantidade) AS qtde
  FROM torva_mat.conta_corrente_estoque ce
  JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = ce.codigo_almoxarifado
  JOIN grupo g ON g.codigo_empresa = a.codigo_empresa
  WHERE ce.id_acerto IS NOT NULL AND ce.id_lote_abate_preco IS NOT NULL
    AND ce.data_saldo BETWEEN :data_inicial AND :data_final
    AND ce.codigo_material IN (SELECT codigo_material FROM tipos)
  GROUP BY ce.tipo, ce.id_lote_abate_preco, ce.data_saldo, ce.codigo_material
),
movimentos AS (
  SELECT 'NF' AS origem_dados, 'P' AS tipo_material,
         /*DATA-NF-018(I)*/ n.data_entrada /*DATA-NF-018(F)*/ /*DATA-NF-015(R) n.data_emissao DATA-NF-015(R)*/ AS dia,
         po.codigo_produto AS ori,
         pd.codigo_produto AS dest, sum(ce.quantidade) AS qtde
  FROM torva_mat.nota_entrada n
  JOIN grupo g ON g.codigo_empresa = n.codigo_empresa
  JOIN torva_mat.item_entrada ie ON ie.sequencial_nota_entrada = n.sequencial_nota_entrada
  JOIN torva_mat.item_entrada_composto ic ON ic.sequencial_item_entrada = ie.sequencial_item_entrada
   AND ic.codigo_material IN (SELECT codigo_material FROM tipos)
  JOIN torva_mat.conta_corrente_estoque ce ON ce.id_item_entrada_composto = ic.id_item_entrada_composto
  CROSS JOIN LATERAL (SELECT torva_fis.efd_produto_principal(ie.codigo_material) AS codigo_produto) po
  CROSS JOIN LATERAL (SELECT torva_fis.efd_produto_principal(ic.codigo_material) AS codigo_produto) pd
  WHERE n.data_entrada BETWEEN :data_inicial AND :data_final
  GROUP BY /*DATA-NF-018(I)*/ n.data_entrada /*DATA-NF-018(F)*/ /*DATA-NF-015(R) n.data_emissao DATA-NF-015(R)*/,
           po.codigo_produto, pd.codigo_produto/*POR-MOVIMENTO-013(R), ce.id_conta_corrente_estoque POR-MOVIMENTO-013(R)*/
  UNION ALL
  SELECT 'MP GADO', 'M', s.data_saldo, CAST(s.codigo_material AS text), CAST(e.codigo_material AS text), sum(e.qtde)
  FROM gado s
  JOIN gado e ON e.tipo = 'E' AND e.id_lote_abate_preco = s.id_lote_abate_preco AND e.data_saldo = s.data_saldo
  WHERE s.tipo = 'S'
  GROUP BY s.data_saldo, s.codigo_material, e.codigo_material
  UNION ALL
  SELECT 'Expedição', 'P', c.data_saldo, po.codigo_produto, pd.codigo_produto, sum(il.peso)
  FROM torva_ven.item_pedido i
  JOIN torva_ven.conta_corrente_produto c ON c.seq_conta_corrente_entrada = i.seq_conta_corrente_entrada
  JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = c.codigo_almoxarifado
  JOIN grupo g ON g.codigo_empresa = a.codigo_empresa
  JOIN torva_ven.produto pd ON pd.sequencial_produto = c.sequencial_produto
   AND pd.codigo_material IN (SELECT codigo_material FROM tipos)
  JOIN torva_ven.item_pedido_lote il ON il.id_item_pedido = i.id_item_pedido
  JOIN torva_ven.produto po ON po.sequencial_produto = il.sequencial_produto
  WHERE c.data_saldo BETWEEN :data_inicial AND :data_final
  GROUP BY c.data_saldo, po.codigo_produto, pd.codigo_produto
  /*ORDENS-018(I)*/
  UNION ALL
  SELECT 'OP', 'P', t.data_programacao, po.codigo_produto, pd.codigo_produto, sum(l.peso)
  FROM torva_pcp.tabela_pcp t
  JOIN torva_pcp.linha_producao lp ON lp.id_linha_producao = t.id_linha_producao
  JOIN grupo g ON g.codigo_empresa = lp.codigo_empresa
  -- each order's distinct products, read per order through its index (not every order's)
  CROSS JOIN LATERAL (SELECT DISTINCT o.sequencial_produto FROM torva_pcp.ordem_producao o
                      WHERE o.id_tabela_pcp = t.id_tabela_pcp) o
  JOIN torva_ven.produto po ON po.sequencial_produto = o.sequencial_produto
   AND po.codigo_material IN (SELECT codigo_material FROM tipos)
  CROSS JOIN LATERAL (SELECT DISTINCT i.sequencial_produto FROM torva_pcp.item_tabela_pcp i
                      WHERE i.id_tabela_pcp = t.id_tabela_pcp) i
  JOIN torva_ven.produto pd ON pd.sequencial_produto = i.sequencial_produto
  JOIN torva_pcp.lote_entrada l ON l.id_tabela_pcp = t.id_tabela_pcp AND l.sequencial_produto = i.sequencial_produto
  WHERE t.operacao = 'C' AND t.data_programacao BETWEEN :data_inicial AND :data_final
  GROUP BY t.data_programacao, po.codigo_produto, pd.codigo_produto
  /*ORDENS-018(F)*/
  /*TRANSFORMACAO-018(I)*/
  UNION ALL
  SELECT 'Transformação Produto', 'P', CAST(tp.data_fechamento AS date), po.codigo_produto, pd.codigo_produto, sum(l.peso)
  FROM torva_pcp.transformacao_produto tp
  JOIN torva_ven.produto po ON po.sequencial_produto = tp.produto_origem
   AND po.codigo_material IN (SELECT codigo_material FROM tipos)
  JOIN torva_ven.produto pd ON pd.sequencial_produto = tp.produto_destino
  JOIN torva_pcp.item_transformacao_produto it ON it.id_transformacao_produto = tp.id_transformacao_produto
  JOIN torva_pcp.lote_entrada l ON l.id_lote_entrada = it.id_lote_entrada
  JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = l.codigo_almoxarifado
  JOIN grupo g ON g.codigo_empresa = a.codigo_empresa
  WHERE tp.data_fechamento IS NOT NULL AND CAST(tp.data_fechamento AS date) BETWEEN :data_inicial AND :data_final
    -- the same days as a range of the column, which its index serves
    AND tp.data_fechamento >= CAST(:data_inicial AS date) AND tp.data_fechamento < CAST(:data_final AS date) + 1
  GROUP BY CAST(tp.data_fechamento AS date), po.codigo_produto, pd.codigo_produto
  /*TRANSFORMACAO-018(F)*/
),
k220 AS (
  SELECT m.*, CASE WHEN m.tipo_material = 'M' THEN 'M' || m.ori ELSE m.ori END AS cod_ori,
         CASE WHEN m.tipo_material = 'M' THEN 'M' || m.dest ELSE m.dest END AS cod_dest
  FROM movimentos m
  WHERE m.ori IS NOT NULL AND m.dest IS NOT NULL AND m.ori <> m.dest
)
SELECT 'K220' AS reg, torva_fis.efd_data(k.dia) AS dt_mov, substr(k.cod_ori, 1, 60) AS cod_item_ori,
       substr(k.cod_dest, 1, 60) AS cod_item_dest, torva_fis.efd_quantidade(k.qtde, 3) AS qtd_ori,
       torva_fis.efd_quantidade(k.qtde, 3) AS qtd_dest, k.ori AS codigo_material_ori, k.dest AS codigo_material_dest,
       k.tipo_material, k.origem_dados
FROM k220 k
ORDER BY k.dia, k.cod_ori COLLATE "C", k.cod_dest COLLATE "C", k.origem_dados/*POR-MOVIMENTO-013(R), k.qtde POR-MOVIMENTO-013(R)*/
