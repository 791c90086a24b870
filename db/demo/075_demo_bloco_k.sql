-- Demo data generator: what block K of the EFD file reads of production besides the stock
-- ledger and the orders (070): each company's production lines (own, and processing by third
-- parties) and the requisitions that serve the month's own and joint orders with the materials
-- of their products' technical sheets, on the order's first day, from the company's warehouse.

CREATE FUNCTION demo.mes_bloco_k(p_seed bigint, p_mes date) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_ini date := date_trunc('month', p_mes)::date;
  v_fim date := demo.fim_mes(p_mes);
  v_base numeric;
BEGIN
  INSERT INTO torva_pcp.linha_producao (id_linha_producao, codigo_empresa, tipo_processo)
  SELECT e.codigo_empresa * 10 + t.n, e.codigo_empresa, t.tipo
  FROM demo.empresa e, (VALUES (1, 'P'), (2, 'B')) t(n, tipo)
  WHERE NOT EXISTS (SELECT 1 FROM torva_pcp.linha_producao l WHERE l.id_linha_producao = e.codigo_empresa * 10 + t.n)
  ORDER BY 1;

  CREATE TEMP TABLE demo_requisicao ON COMMIT DROP AS
  SELECT t.id_tabela_pcp, i.sequencial_produto, t.codigo_empresa, t.data_programacao, i.quantidade_produzida
  FROM torva_pcp.tabela_pcp t
  JOIN torva_pcp.item_tabela_pcp i ON i.id_tabela_pcp = t.id_tabela_pcp
  WHERE t.data_programacao BETWEEN v_ini AND v_fim AND t.operacao = 'P' AND t.origem = 'M'
    AND EXISTS (SELECT 1 FROM torva_pcp.ficha_tecnica_item f WHERE f.id_ficha_tecnica = i.sequencial_produto);
  SELECT demo.reserva('REQUISICAO', (SELECT count(*) FROM demo_requisicao), 0) INTO v_base;
  ALTER TABLE demo_requisicao ADD COLUMN id_requisicao bigint;
  UPDATE demo_requisicao r SET id_requisicao = x.id
  FROM (SELECT id_tabela_pcp, sequencial_produto, v_base + row_number() OVER (ORDER BY id_tabela_pcp, sequencial_produto) AS id
        FROM demo_requisicao) x
  WHERE x.id_tabela_pcp = r.id_tabela_pcp AND x.sequencial_produto = r.sequencial_produto;

  INSERT INTO torva_mat.requisicao (id_requisicao, id_tabela_pcp, sequencial_produto, codigo_almoxarifado, data_atendimento,
                                    data_requisicao)
  SELECT id_requisicao, id_tabela_pcp, sequencial_produto, 'ALM' || lpad(codigo_empresa::text, 2, '0'), data_programacao,
         data_programacao
  FROM demo_requisicao ORDER BY id_requisicao;
  INSERT INTO torva_mat.item_requisicao (id_requisicao, codigo_material, quantidade, quantidade_retirada)
  SELECT r.id_requisicao, f.codigo_material, round(r.quantidade_produzida * f.quantidade, 4),
         round(r.quantidade_produzida * f.quantidade, 4)
  FROM demo_requisicao r
  JOIN torva_pcp.ficha_tecnica_item f ON f.id_ficha_tecnica = r.sequencial_produto
  ORDER BY r.id_requisicao, f.codigo_material;
END
$$;
