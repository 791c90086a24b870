-- Sources of block K of the EFD file that several of its statements read: the production rows
-- of a kind, the leftovers of deboning to deduct from them, and the returns of processing by
-- third parties. The statements keep their own grouping and dating.

-- Produced quantities of the period: production batches, manual production postings of
-- products moved by hand ('M'), on lines that are not processing by third parties, in
-- warehouses of the registration group. p_reprocesso picks reprocessing (batches 'REP', orders
-- 'R') instead of production (batches 'PRD', postings of orders 'P'); reclassification orders
-- ('C') never count. p_conjunta picks the joint-production orders instead of the others. The
-- quantity is the weight (the posted quantity) of a product sold by 'KG', else the count.
CREATE OR REPLACE FUNCTION torva_fis.efd_producao_k(
  p_codigo_empresa integer, p_data_inicial date, p_data_final date, p_reprocesso boolean, p_conjunta boolean)
RETURNS TABLE (id_tabela_pcp bigint, data_programacao date, data_encerramento date, sequencial_produto bigint,
               codigo_produto varchar, qtde numeric, tipo_processo varchar, ordem_custo integer)
LANGUAGE sql STABLE AS $$
  WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(p_codigo_empresa, 'R') g)
  SELECT t.id_tabela_pcp, t.data_programacao, t.data_encerramento, p.sequencial_produto, p.codigo_produto,
         CASE WHEN p.codigo_unidade_medida = 'KG' THEN l.peso ELSE l.quantidade END,
         lp.tipo_processo, coalesce(f.ordem_custo, 1)
  FROM torva_pcp.lote_entrada l
  JOIN torva_pcp.tabela_pcp t ON t.id_tabela_pcp = l.id_tabela_pcp
  JOIN torva_pcp.linha_producao lp ON lp.id_linha_producao = t.id_linha_producao
  JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = l.codigo_almoxarifado
  JOIN grupo g ON g.codigo_empresa = a.codigo_empresa
  JOIN torva_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  LEFT JOIN torva_pcp.familia f ON f.id_familia = t.id_familia
  WHERE l.data_producao BETWEEN p_data_inicial AND p_data_final
    AND l.especie_movimento = CASE WHEN p_reprocesso THEN 'REP' ELSE 'PRD' END
    AND coalesce(p.movimentacao_producao, ' ') <> 'M'
    AND coalesce(t.operacao, ' ') <> 'C'
    AND coalesce(lp.tipo_processo, ' ') <> 'B'
    AND (coalesce(t.producao_conjunta, 0) = 1) = p_conjunta
  UNION ALL
  SELECT t.id_tabela_pcp, t.data_programacao, t.data_encerramento, p.sequencial_produto, p.codigo_produto,
         CASE WHEN p.codigo_unidade_medida = 'KG' THEN c.quantidade ELSE c.quantidade2 END,
         lp.tipo_processo, coalesce(f.ordem_custo, 1)
  FROM torva_pcp.item_tabela_pcp i
  JOIN torva_pcp.tabela_pcp t ON t.id_tabela_pcp = i.id_tabela_pcp
  JOIN torva_pcp.linha_producao lp ON lp.id_linha_producao = t.id_linha_producao
  JOIN torva_ven.conta_corrente_produto c ON c.seq_conta_corrente_entrada = i.seq_conta_corrente_entrada
  JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = c.codigo_almoxarifado
  JOIN grupo g ON g.codigo_empresa = a.codigo_empresa
  JOIN torva_ven.produto p ON p.sequencial_produto = i.sequencial_produto
  LEFT JOIN torva_pcp.familia f ON f.id_familia = t.id_familia
  WHERE c.data_saldo BETWEEN p_data_inicial AND p_data_final
    AND p.movimentacao_producao = 'M'
    AND t.operacao = CASE WHEN p_reprocesso THEN 'R' ELSE 'P' END
    AND coalesce(lp.tipo_processo, ' ') <> 'B'
    AND (coalesce(t.producao_conjunta, 0) = 1) = p_conjunta
$$;

-- Leftovers of deboning per product and programming day: batches whose parameter is a
-- production leftover counted in the yield, of a product whose raw-material group takes its
-- yield by production (or has none), weighed in a deboning of an order programmed in the
-- period (of the kind of efd_producao_k's flags), in a warehouse of the registration group.
CREATE OR REPLACE FUNCTION torva_fis.efd_sobras_k(
  p_codigo_empresa integer, p_data_inicial date, p_data_final date, p_reprocesso boolean, p_conjunta boolean)
RETURNS TABLE (sequencial_produto bigint, dia date, qtde numeric)
LANGUAGE sql STABLE AS $$
  WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(p_codigo_empresa, 'R') g)
  SELECT s.sequencial_produto, s.dia, sum(s.qtde)
  FROM (SELECT DISTINCT l.id_lote_entrada, l.sequencial_produto, t.data_programacao AS dia,
               CASE WHEN p.codigo_unidade_medida = 'KG' THEN l.peso ELSE l.quantidade END AS qtde
        FROM torva_pcp.lote_entrada l
        JOIN torva_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote
         AND pl.origem = 'P' AND pl.rendimento = 1 AND pl.sobra_producao = 1
        JOIN torva_ven.produto p ON p.sequencial_produto = l.sequencial_produto
        LEFT JOIN torva_pcp.grupo_materia_prima gm ON gm.id_grupo_materia_prima = p.id_grupo_materia_prima
        JOIN torva_pec.pesagem_desossa d ON d.id_lote_entrada = l.id_lote_entrada
        JOIN torva_pcp.ordem_producao o ON o.id_ordem_producao = d.id_ordem_producao
        JOIN torva_pcp.tabela_pcp t ON t.id_tabela_pcp = o.id_tabela_pcp
        JOIN torva_pcp.linha_producao lp ON lp.id_linha_producao = t.id_linha_producao
        JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = l.codigo_almoxarifado
        JOIN grupo g ON g.codigo_empresa = a.codigo_empresa
        WHERE coalesce(gm.apuracao_rendimento, 'P') = 'P'
          AND t.data_programacao BETWEEN p_data_inicial AND p_data_final
          AND CASE WHEN p_reprocesso THEN t.operacao = 'R' ELSE coalesce(t.operacao, ' ') <> 'C' END
          AND (coalesce(t.producao_conjunta, 0) = 1) = p_conjunta
          AND coalesce(lp.tipo_processo, ' ') <> 'B') s
  GROUP BY s.sequencial_produto, s.dia
$$;

-- The item code of a material in block K: its principal product's code for a type-'P'
-- material that has one, else "M" and the material code; with the kind that code is ('P' or
-- 'M'), so the collection pass lists it where block 0 finds it.
CREATE OR REPLACE FUNCTION torva_fis.efd_item_k(p_codigo_material bigint, OUT cod_item varchar, OUT tipo_material varchar)
LANGUAGE sql STABLE AS $$
  SELECT coalesce(x.codigo_produto, 'M' || p_codigo_material), CASE WHEN x.codigo_produto IS NULL THEN 'M' ELSE 'P' END
  FROM (SELECT CASE WHEN m.tipo_material = 'P' THEN torva_fis.efd_produto_principal(m.codigo_material) END AS codigo_produto
        FROM (SELECT p_codigo_material) d
        LEFT JOIN torva_mat.material m ON m.codigo_material = p_codigo_material) x
$$;

-- Materials returned on a day from processing by third parties: items (not of direct
-- application) of the input invoices registered as returns ('A') of orders on lines of type
-- 'B' of the registration group closed on that day, joint ones or the others, and, when a
-- product code is given, only orders that have an item of that product; the material's EFD
-- item type '00' to '05' or '10'. Summed per material.
CREATE OR REPLACE FUNCTION torva_fis.efd_retorno_beneficiamento(
  p_codigo_empresa integer, p_dia date, p_conjunta boolean, p_codigo_produto varchar)
RETURNS TABLE (codigo_material bigint, codigo_unidade_medida varchar, qtde numeric)
LANGUAGE sql STABLE AS $$
  WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(p_codigo_empresa, 'R') g)
  SELECT m.codigo_material, m.codigo_unidade_medida, sum(ie.quantidade)
  FROM torva_pcp.tabela_pcp t
  JOIN torva_pcp.linha_producao lp ON lp.id_linha_producao = t.id_linha_producao AND lp.tipo_processo = 'B'
  JOIN grupo g ON g.codigo_empresa = lp.codigo_empresa
  JOIN torva_pcp.tabela_pcp_ret_beneficiamento rb ON rb.id_tabela_pcp = t.id_tabela_pcp AND rb.tipo_retorno = 'A'
  JOIN torva_mat.item_entrada ie ON ie.sequencial_nota_entrada = rb.sequencial_nota_entrada
   AND coalesce(ie.aplicacao_direta, 0) = 0
  JOIN torva_mat.material m ON m.codigo_material = ie.codigo_material
  JOIN torva_fis.tipo_item_efd te ON te.id_tipo_item_efd = m.id_tipo_item_efd
   AND te.codigo_tipo_efd IN ('00', '01', '02', '03', '04', '05', '10')
  WHERE t.data_encerramento = p_dia
    AND (coalesce(t.producao_conjunta, 0) = 1) = p_conjunta
    AND (p_codigo_produto IS NULL
         OR EXISTS (SELECT 1 FROM torva_pcp.item_tabela_pcp i
                    JOIN torva_ven.produto p ON p.sequencial_produto = i.sequencial_produto
                    WHERE i.id_tabela_pcp = t.id_tabela_pcp AND p.codigo_produto = p_codigo_produto))
  GROUP BY m.codigo_material, m.codigo_unidade_medida
$$;

GRANT EXECUTE ON FUNCTION torva_fis.efd_producao_k(integer, date, date, boolean, boolean),
  torva_fis.efd_sobras_k(integer, date, date, boolean, boolean), torva_fis.efd_item_k(bigint),
  torva_fis.efd_retorno_beneficiamento(integer, date, boolean, varchar) TO torva_user;
