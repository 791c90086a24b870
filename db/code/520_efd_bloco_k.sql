-- Sources of block K of the EFD file that several of its statements read: the production rows
-- of a kind, the leftovers of deboning to deduct from them, and the returns of processing by
-- third parties. The statements keep their own grouping and dating.

-- Produced quantities of the period: production batches, manual production postings of
-- products moved by hand ('M'), slaughtered carcasses, on lines that are not processing by third parties, in
-- warehouses of the company group p_escopo names (torva_fis.grupo_empresas). p_reprocesso picks reprocessing (batches 'REP', orders
-- 'R') instead of production (batches 'PRD', postings of orders 'P'); reclassification orders
-- ('C') never count. p_conjunta picks the joint-production orders instead of the others, NULL
-- either kind (a layout without the joint-production registers). p_todas_linhas (layout 010)
-- takes the lines of processing by third parties and the reclassification orders' batches too. The
-- quantity is the weight (the posted quantity) of a product sold by 'KG', else the count.
CREATE OR REPLACE FUNCTION torva_fis.efd_producao_k(
  p_codigo_empresa integer, p_escopo varchar, p_data_inicial date, p_data_final date, p_reprocesso boolean, p_conjunta boolean,
  p_todas_linhas boolean DEFAULT false)
RETURNS TABLE (id_tabela_pcp bigint, data_programacao date, data_encerramento date, sequencial_produto bigint,
               codigo_produto varchar, qtde numeric, tipo_processo varchar, ordem_custo integer)
LANGUAGE sql STABLE AS $$
  WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(p_codigo_empresa, p_escopo) g)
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
    AND (p_todas_linhas OR coalesce(t.operacao, ' ') <> 'C')
    AND (p_todas_linhas OR coalesce(lp.tipo_processo, ' ') <> 'B')
    AND (p_conjunta IS NULL OR (coalesce(t.producao_conjunta, 0) = 1) = p_conjunta)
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
    AND (p_todas_linhas OR coalesce(lp.tipo_processo, ' ') <> 'B')
    AND (p_conjunta IS NULL OR (coalesce(t.producao_conjunta, 0) = 1) = p_conjunta)
  UNION ALL
  -- Carcasses of closed slaughter batches bought for a line of the group, on that line's order
  -- of the kind (production 'P' or reprocessing 'R', raw material 'M') programmed on the
  -- slaughter day, the lowest when there are several; the species' product, by the weight of
  -- both halves when sold by 'KG', else one a head; the cost order of a family of its group.
  SELECT t.id_tabela_pcp, t.data_programacao, t.data_encerramento, p.sequencial_produto, p.codigo_produto,
         CASE WHEN p.codigo_unidade_medida = 'KG' THEN coalesce(c.peso1, 0) + coalesce(c.peso2, 0) ELSE 1 END,
         lp.tipo_processo, coalesce(fc.ordem_custo, 1)
  FROM torva_pec.carcaca_pesagem c
  JOIN torva_pec.lote_abate la ON la.id_lote_abate = c.id_lote_abate
   AND la.data_encerramento IS NOT NULL AND la.usuario_encerramento IS NOT NULL
  JOIN torva_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = c.id_ordem_compra_gado
  JOIN torva_pcp.linha_producao lp ON lp.id_linha_producao = oc.id_linha_producao
  JOIN grupo g ON g.codigo_empresa = lp.codigo_empresa
  JOIN torva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
  JOIN torva_ven.produto p ON p.sequencial_produto = e.sequencial_produto
  JOIN LATERAL (SELECT o.* FROM torva_pcp.tabela_pcp o
                WHERE o.id_linha_producao = lp.id_linha_producao AND o.data_programacao = CAST(la.data AS date)
                  AND o.operacao = CASE WHEN p_reprocesso THEN 'R' ELSE 'P' END AND o.origem = 'M'
                ORDER BY o.id_tabela_pcp
                LIMIT 1) t ON true
  LEFT JOIN LATERAL (SELECT f.ordem_custo FROM torva_pcp.familia_materia_prima fm
                     JOIN torva_pcp.familia f ON f.id_familia = fm.id_familia
                     WHERE fm.id_grupo_materia_prima = p.id_grupo_materia_prima
                     ORDER BY f.id_familia
                     LIMIT 1) fc ON true
  WHERE CAST(la.data AS date) BETWEEN p_data_inicial AND p_data_final
    AND (p_todas_linhas OR coalesce(lp.tipo_processo, ' ') <> 'B')
    AND (p_conjunta IS NULL OR (coalesce(t.producao_conjunta, 0) = 1) = p_conjunta)
$$;

-- Leftovers of deboning per product and programming day: batches whose parameter is a
-- production leftover counted in the yield, of a product whose raw-material group takes its
-- yield by production (or has none), weighed in a deboning of an order programmed in the
-- period (of the kind of efd_producao_k's flags), in a warehouse of the company group p_escopo names.
CREATE OR REPLACE FUNCTION torva_fis.efd_sobras_k(
  p_codigo_empresa integer, p_escopo varchar, p_data_inicial date, p_data_final date, p_reprocesso boolean, p_conjunta boolean)
RETURNS TABLE (sequencial_produto bigint, dia date, qtde numeric)
LANGUAGE sql STABLE AS $$
  WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(p_codigo_empresa, p_escopo) g)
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
          AND (p_conjunta IS NULL OR (coalesce(t.producao_conjunta, 0) = 1) = p_conjunta)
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
-- 'B' of the company group p_escopo names closed on that day, joint ones or the others (NULL: both), and, when a
-- product code is given, only orders that have an item of that product; the material's EFD
-- item type '00' to '05' or '10'. Summed per material.
CREATE OR REPLACE FUNCTION torva_fis.efd_retorno_beneficiamento(
  p_codigo_empresa integer, p_escopo varchar, p_dia date, p_conjunta boolean, p_codigo_produto varchar)
RETURNS TABLE (codigo_material bigint, codigo_unidade_medida varchar, qtde numeric)
LANGUAGE sql STABLE AS $$
  WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(p_codigo_empresa, p_escopo) g)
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
    AND (p_conjunta IS NULL OR (coalesce(t.producao_conjunta, 0) = 1) = p_conjunta)
    AND (p_codigo_produto IS NULL
         OR EXISTS (SELECT 1 FROM torva_pcp.item_tabela_pcp i
                    JOIN torva_ven.produto p ON p.sequencial_produto = i.sequencial_produto
                    WHERE i.id_tabela_pcp = t.id_tabela_pcp AND p.codigo_produto = p_codigo_produto))
  GROUP BY m.codigo_material, m.codigo_unidade_medida
$$;

-- Joint production per COD_DOC_OP and product, as K291 groups it: the rows of a process type,
-- cost order and AGRUPAMENTO (split by their start and end days when p_por_data), dated by the
-- earliest programming day; QTDE_ENC less the leftovers of the product on that day.
CREATE OR REPLACE FUNCTION torva_fis.efd_conjunta_k(
  p_codigo_empresa integer, p_escopo varchar, p_data_inicial date, p_data_final date, p_tipo_agrupamento integer, p_por_data boolean,
  p_datas_no_periodo boolean DEFAULT false)
RETURNS TABLE (cod_doc_op text, sequencial_produto bigint, codigo_produto varchar, dt_inicio date, qtde numeric,
               qtde_enc numeric)
LANGUAGE sql STABLE AS $$
  WITH linhas AS (
    -- p_datas_no_periodo: the programming and closing days moved into the period (layout 017).
    SELECT r.*,
           CASE WHEN p_datas_no_periodo THEN greatest(least(r.data_programacao, p_data_final), p_data_inicial)
                ELSE r.data_programacao END AS dt_ini,
           CASE WHEN r.data_encerramento IS NULL OR r.data_encerramento > p_data_final THEN NULL
                WHEN p_datas_no_periodo THEN greatest(r.data_encerramento, p_data_inicial)
                ELSE r.data_encerramento END AS dt_fim,
           CASE p_tipo_agrupamento
                WHEN 0 THEN to_char(r.data_programacao, 'YYYYMM')
                WHEN 1 THEN to_char(r.data_programacao, 'YYYYMMDD')
                ELSE CAST(r.id_tabela_pcp AS text) END AS agrupamento
    FROM torva_fis.efd_producao_k(p_codigo_empresa, p_escopo, p_data_inicial, p_data_final, false, true) r
  ),
  grupos AS (
    SELECT x.sequencial_produto, x.codigo_produto, x.ordem_custo || '-' || x.agrupamento AS cod_doc_op,
           min(x.dt_ini) AS dt_inicio, sum(x.qtde) AS qtde
    FROM linhas x
    GROUP BY x.sequencial_produto, x.codigo_produto, x.tipo_processo, x.ordem_custo, x.agrupamento,
             CASE WHEN p_por_data THEN x.dt_ini END, CASE WHEN p_por_data THEN x.dt_fim END
  )
  SELECT g.cod_doc_op, g.sequencial_produto, g.codigo_produto, g.dt_inicio, g.qtde, g.qtde - coalesce(s.qtde, 0)
  FROM grupos g
  LEFT JOIN torva_fis.efd_sobras_k(p_codigo_empresa, p_escopo, p_data_inicial, p_data_final, false, true) s
    ON s.sequencial_produto = g.sequencial_produto AND s.dia = g.dt_inicio
$$;

-- Deboning weighings moved within a window, of orders with a family (joint ones or the others; NULL: both)
-- on lines of the company group p_escopo names, that are not of a leftover batch: the order, the weighed
-- input product with its raw-material group, the weight and the day.
CREATE OR REPLACE FUNCTION torva_fis.efd_desossa_k(
  p_codigo_empresa integer, p_escopo varchar, p_data_inicial date, p_data_final date, p_conjunta boolean)
RETURNS TABLE (id_tabela_pcp bigint, operacao varchar, codigo_produto varchar, id_grupo_materia_prima bigint,
               peso numeric, dia date)
LANGUAGE sql STABLE AS $$
  WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(p_codigo_empresa, p_escopo) g)
  SELECT t.id_tabela_pcp, t.operacao, pe.codigo_produto, pe.id_grupo_materia_prima, d.peso, CAST(d.data AS date)
  FROM torva_pec.pesagem_desossa d
  JOIN torva_ven.produto pe ON pe.sequencial_produto = d.sequencial_produto
  JOIN torva_pcp.ordem_producao o ON o.id_ordem_producao = d.id_ordem_producao
  JOIN torva_pcp.tabela_pcp t ON t.id_tabela_pcp = o.id_tabela_pcp
   AND t.id_familia IS NOT NULL AND (p_conjunta IS NULL OR (coalesce(t.producao_conjunta, 0) = 1) = p_conjunta)
  JOIN torva_pcp.linha_producao lp ON lp.id_linha_producao = t.id_linha_producao
  JOIN grupo g ON g.codigo_empresa = lp.codigo_empresa
  WHERE CAST(d.data AS date) BETWEEN p_data_inicial AND p_data_final
    AND NOT EXISTS (SELECT 1 FROM torva_pcp.lote_entrada l
                    JOIN torva_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote
                    WHERE l.id_lote_entrada = d.id_lote_entrada AND pl.sobra_producao = 1)
$$;

-- Batches produced within a window from quarters of carcasses, of orders (joint ones or the
-- others; NULL: both), in warehouses of the company group p_escopo names (torva_fis.grupo_empresas): the order, the batch's product, the
-- carcass species' product, the batch weight (once per batch and species) and the day.
CREATE OR REPLACE FUNCTION torva_fis.efd_tendal_k(
  p_codigo_empresa integer, p_escopo varchar, p_data_inicial date, p_data_final date, p_conjunta boolean)
RETURNS TABLE (id_tabela_pcp bigint, codigo_produto varchar, codigo_especie varchar, peso numeric, dia date)
LANGUAGE sql STABLE AS $$
  WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(p_codigo_empresa, p_escopo) g)
  SELECT l.id_tabela_pcp, pl.codigo_produto, pe.codigo_produto, l.peso, l.data_producao
  FROM (SELECT DISTINCT q.id_lote_entrada, e.sequencial_produto
        FROM torva_pcp.quarteio q
        JOIN torva_pec.carcaca_pesagem c ON c.id_carcaca_pesagem = q.id_carcaca_pesagem
        JOIN torva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado) qe
  JOIN torva_pcp.lote_entrada l ON l.id_lote_entrada = qe.id_lote_entrada
  JOIN torva_pcp.tabela_pcp t ON t.id_tabela_pcp = l.id_tabela_pcp AND (p_conjunta IS NULL OR (coalesce(t.producao_conjunta, 0) = 1) = p_conjunta)
  JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = l.codigo_almoxarifado
  JOIN grupo g ON g.codigo_empresa = a.codigo_empresa
  JOIN torva_ven.produto pl ON pl.sequencial_produto = l.sequencial_produto
  JOIN torva_ven.produto pe ON pe.sequencial_produto = qe.sequencial_produto
  WHERE l.data_producao BETWEEN p_data_inicial AND p_data_final
$$;

-- Offal: what a produced product consumed of each raw material received from slaughter (the
-- species' received material, as a product of the produced product's raw-material group). The
-- heads slaughtered in the window on lines of the group (of the species receiving that
-- material) in the share the produced quantity has of the group's production in the window:
-- batches and product weighings of raw-material parameters counted in the yield, manual
-- entries of orders of raw material, carcass weights. The day is the group's latest production
-- day. No line when the group produced nothing or no head was slaughtered (nothing to share).
-- p_conjunta reads joint orders and then only a product with a technical sheet; NULL reads either
-- kind of order, for any product.
CREATE OR REPLACE FUNCTION torva_fis.efd_miudos_k(
  p_codigo_empresa integer, p_escopo varchar, p_data_inicial date, p_data_final date, p_codigo_produto varchar, p_peso_produzido numeric,
  p_conjunta boolean)
RETURNS TABLE (dia date, codigo_produto varchar, qtde numeric)
LANGUAGE sql STABLE AS $$
  WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(p_codigo_empresa, p_escopo) g),
  k AS (
    SELECT DISTINCT p.id_grupo_materia_prima,
           coalesce((SELECT max(gm.apuracao_rendimento) FROM torva_pcp.grupo_materia_prima gm
                     WHERE gm.id_grupo_materia_prima = p.id_grupo_materia_prima), 'P') = 'P' AS por_producao
    FROM torva_ven.produto p
    WHERE p.codigo_produto = p_codigo_produto AND p.id_grupo_materia_prima IS NOT NULL
      AND (p_conjunta IS NOT TRUE OR p.id_ficha_tecnica IS NOT NULL)
  ),
  abates AS (
    SELECT c.id_carcaca_pesagem, e.codigo_material_recebimento, pe.id_grupo_materia_prima,
           coalesce(c.peso1, 0) + coalesce(c.peso2, 0) AS peso, CAST(la.data AS date) AS dia
    FROM torva_pec.carcaca_pesagem c
    JOIN torva_pec.lote_abate la ON la.id_lote_abate = c.id_lote_abate
    JOIN torva_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = c.id_ordem_compra_gado
    JOIN torva_pcp.linha_producao lp ON lp.id_linha_producao = oc.id_linha_producao
    JOIN grupo g ON g.codigo_empresa = lp.codigo_empresa
    JOIN torva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
    LEFT JOIN torva_ven.produto pe ON pe.sequencial_produto = e.sequencial_produto
    WHERE CAST(la.data AS date) BETWEEN p_data_inicial AND p_data_final
  ),
  producao AS (
    SELECT l.peso, l.data_producao AS dia
    FROM k
    JOIN torva_ven.produto p ON p.id_grupo_materia_prima = k.id_grupo_materia_prima
    JOIN torva_pcp.lote_entrada l ON l.sequencial_produto = p.sequencial_produto
    JOIN torva_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote AND pl.origem = 'M' AND pl.rendimento = 1
    JOIN torva_pcp.tabela_pcp t ON t.id_tabela_pcp = l.id_tabela_pcp
     AND (p_conjunta IS NULL OR (coalesce(t.producao_conjunta, 0) = 1) = p_conjunta) AND coalesce(t.situacao, ' ') <> 'C'
    JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = l.codigo_almoxarifado
    JOIN grupo g ON g.codigo_empresa = a.codigo_empresa
    WHERE k.por_producao AND l.data_producao BETWEEN p_data_inicial AND p_data_final
    UNION ALL
    SELECT w.peso, CAST(w.data AS date)
    FROM k
    JOIN torva_ven.produto p ON p.id_grupo_materia_prima = k.id_grupo_materia_prima
    JOIN torva_pcp.pesagem_produto w ON w.sequencial_produto = p.sequencial_produto
    JOIN torva_pcp.parametro_lote pl ON pl.id_parametro_lote = w.id_parametro_lote AND pl.origem = 'M' AND pl.rendimento = 1
    JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = w.codigo_almoxarifado
    JOIN grupo g ON g.codigo_empresa = a.codigo_empresa
    WHERE k.por_producao AND CAST(w.data AS date) BETWEEN p_data_inicial AND p_data_final
    UNION ALL
    SELECT c.quantidade, c.data_saldo
    FROM k
    JOIN torva_ven.produto p ON p.id_grupo_materia_prima = k.id_grupo_materia_prima
    JOIN torva_pcp.item_tabela_pcp i ON i.sequencial_produto = p.sequencial_produto
    JOIN torva_pcp.tabela_pcp t ON t.id_tabela_pcp = i.id_tabela_pcp AND t.origem = 'M'
     AND (p_conjunta IS NULL OR (coalesce(t.producao_conjunta, 0) = 1) = p_conjunta)
    JOIN torva_ven.conta_corrente_produto c ON c.seq_conta_corrente_entrada = i.seq_conta_corrente_entrada
    JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = c.codigo_almoxarifado
    JOIN grupo g ON g.codigo_empresa = a.codigo_empresa
    WHERE k.por_producao AND c.data_saldo BETWEEN p_data_inicial AND p_data_final
    UNION ALL
    SELECT b.peso, b.dia
    FROM k
    JOIN abates b ON b.id_grupo_materia_prima = k.id_grupo_materia_prima
  ),
  total AS (SELECT sum(peso) AS peso, max(dia) AS dia FROM producao),
  recebidos AS (
    SELECT DISTINCT r.codigo_produto, r.codigo_material
    FROM k
    JOIN torva_ven.produto r ON r.id_grupo_materia_prima = k.id_grupo_materia_prima
    WHERE r.codigo_material IN (SELECT e.codigo_material_recebimento FROM torva_pec.especie_gado e)
  )
  SELECT t.dia, r.codigo_produto, cabecas.n * p_peso_produzido / t.peso
  FROM recebidos r
  CROSS JOIN total t
  CROSS JOIN LATERAL (SELECT count(DISTINCT b.id_carcaca_pesagem) AS n FROM abates b
                      WHERE b.codigo_material_recebimento = r.codigo_material) cabecas
  WHERE t.peso > 0 AND cabecas.n > 0
$$;

GRANT EXECUTE ON FUNCTION torva_fis.efd_producao_k(integer, varchar, date, date, boolean, boolean, boolean),
  torva_fis.efd_sobras_k(integer, varchar, date, date, boolean, boolean), torva_fis.efd_item_k(bigint),
  torva_fis.efd_retorno_beneficiamento(integer, varchar, date, boolean, varchar),
  torva_fis.efd_conjunta_k(integer, varchar, date, date, integer, boolean, boolean), torva_fis.efd_desossa_k(integer, varchar, date, date, boolean),
  torva_fis.efd_tendal_k(integer, varchar, date, date, boolean),
  torva_fis.efd_miudos_k(integer, varchar, date, date, varchar, numeric, boolean) TO torva_user;
