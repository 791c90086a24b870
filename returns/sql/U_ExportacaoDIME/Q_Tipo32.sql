-- Quadro 11: the month's outputs of the IN-list key-1 companies whose category goes to record 54
-- (returns to suppliers, sale items, loose items; complements by their tax rows) and the state rows
-- of their principal assessments of the month, all states together.
WITH empresas AS (
  SELECT k.numero AS codigo_empresa FROM torva.clausula_in k WHERE k.chave = 1
), notas AS (
  SELECT ns.sequencial_nota_saida, ns.id_nota_fiscal, ns.codigo_cliente, ns.valor_total, cp.tipo_registro_54
    FROM torva_mat.nota_saida ns
    JOIN torva_ven.categoria_pedido cp ON cp.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
   WHERE ns.codigo_empresa IN (SELECT codigo_empresa FROM empresas)
     AND ns.data_emissao BETWEEN :data_inicial AND :data_final
     AND coalesce(ns.situacao, '') NOT IN ('C', 'R')
     AND cp.registro_54 = 1
     AND cp.livro_fiscal = 1
     AND coalesce(cp.isenta_valor_contabil, 0) <> 1
), itens AS (
  -- goods returned to their suppliers
  SELECT i.quantidade * i.valor_unitario AS valor_produtos, i.valor_ipi_nfe AS valor_ipi,
         CASE WHEN coalesce(i.aliquota_icms_nfe, 0) <> 0 THEN i.base_calculo_icms END AS base_calculo,
         i.valor_icms_nfe AS valor_icms, i.base_calculo_icms_st AS base_substituicao
    FROM notas n
    JOIN torva_mat.nota_devolucao d ON d.sequencial_nota_saida = n.sequencial_nota_saida
    JOIN torva_mat.entrada_nota_devolucao e ON e.id_nota_devolucao = d.id_nota_devolucao
    JOIN torva_mat.item_nota_devolucao i ON i.id_entrada_nota_devolucao = e.id_entrada_nota_devolucao
    JOIN torva_mat.material m ON m.codigo_material = i.codigo_material
    JOIN torva_mat.fornecedor f ON f.codigo_fornecedor = d.codigo_fornecedor
   WHERE n.tipo_registro_54 = 'I'
  UNION ALL
  -- sale items: units or weight by the product's unit type
  SELECT v.produtos, s.valor_ipi, CASE WHEN coalesce(s.aliquota_icms, 0) <> 0 THEN v.produtos END,
         s.valor_icms_nfe, s.base_calculo_icms_st
    FROM notas n
    JOIN torva_nfe.item_nota it ON it.id_nota_fiscal = n.id_nota_fiscal
    JOIN torva_ven.item_saida_produto s ON s.id_item_nota = it.id_item_nota
    JOIN torva_ven.produto p ON p.codigo_produto = it.codigo_produto
    JOIN torva_fin.cliente c ON c.codigo_cliente = n.codigo_cliente
    CROSS JOIN LATERAL (SELECT CASE WHEN p.tipo_unidade_medida = 'U' THEN s.quantidade ELSE s.peso END
                               * s.valor_unitario AS produtos) v
   WHERE n.tipo_registro_54 = 'I'
  UNION ALL
  -- loose output items
  SELECT i.valor_total, i.ipi_valor, CASE WHEN coalesce(i.icms, 0) <> 0 THEN i.valor_total END, i.valor_icms_nfe,
         i.base_calculo_icms_st
    FROM notas n
    JOIN torva_mat.item_nota_servico i ON i.sequencial_nota_saida = n.sequencial_nota_saida
   WHERE n.tipo_registro_54 = 'I'
  UNION ALL
  -- complements: the document's total once, the taxes from its tax rows
  SELECT n.valor_total, t.ipi, t.base, t.icms, t.base_st
    FROM notas n
    JOIN (SELECT ts.sequencial_nota_saida,
                 sum(ts.imposto_debitado) FILTER (WHERE ts.codigo_tipo_imposto = 2 AND ts.codigo_tipo_tributacao = 1) AS ipi,
                 sum(ts.base_calculo) FILTER (WHERE ts.codigo_tipo_imposto = 1) AS base,
                 sum(ts.imposto_debitado) FILTER (WHERE ts.codigo_tipo_imposto = 1 AND ts.codigo_tipo_tributacao = 1) AS icms,
                 sum(ts.base_calculo) FILTER (WHERE ts.codigo_tipo_imposto = 1 AND ts.codigo_tipo_tributacao = 4) AS base_st
            FROM torva_fis.tributacao_saida ts
           GROUP BY ts.sequencial_nota_saida) t ON t.sequencial_nota_saida = n.sequencial_nota_saida
   WHERE n.tipo_registro_54 = 'C'
), totais AS (
  SELECT coalesce(sum(valor_produtos), 0) AS valor_produtos, coalesce(sum(valor_ipi), 0) AS valor_ipi,
         0 AS despesas_acessorias, coalesce(sum(base_calculo), 0) AS base_calculo,
         coalesce(sum(valor_icms), 0) AS valor_icms, coalesce(sum(base_substituicao), 0) AS base_substituicao
    FROM itens
), apuracoes AS (
  SELECT a.id_apuracao_icms
    FROM torva_fis.apuracao_icms a
   WHERE a.codigo_empresa IN (SELECT codigo_empresa FROM empresas)
     AND a.tipo = 'P' AND a.mes = :mes AND a.ano = :ano
), estados AS (
  SELECT coalesce(sum(s.valor_saida), 0) AS valor_saida,
         coalesce(sum(s.saldo_credor_periodo_anterior), 0) AS saldo_anterior,
         coalesce(sum(s.imposto_recolher), 0) AS imposto_recolher,
         coalesce(sum(s.saldo_credor_transportar), 0) AS saldo_transportar
    FROM torva_fis.apuracao_icms_st s
   WHERE s.id_apuracao_icms IN (SELECT id_apuracao_icms FROM apuracoes)
), creditos AS (
  -- the other credits of each assessment with state rows, once per assessment
  SELECT coalesce(sum(i.valor), 0) AS outros
    FROM torva_fis.apuracao_icms_item i
    JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
   WHERE i.id_apuracao_icms IN (SELECT a.id_apuracao_icms FROM apuracoes a
                                 WHERE EXISTS (SELECT 1 FROM torva_fis.apuracao_icms_st s
                                                WHERE s.id_apuracao_icms = a.id_apuracao_icms))
     AND h.tipo = 'C' AND h.estorno = 0
)
SELECT o.valor_produtos AS item_010, o.valor_ipi AS item_020, o.despesas_acessorias AS item_030,
       o.base_calculo AS item_040, o.valor_icms AS item_050, o.base_substituicao AS item_060,
       e.valor_saida AS item_070, e.valor_saida AS item_080, e.saldo_anterior AS item_090,
       0 AS item_100, 0 AS item_110, c.outros AS item_120, c.outros + e.saldo_anterior AS item_130,
       0 AS item_140, 0 AS item_150, 0 AS item_155, 0 AS item_160,
       e.imposto_recolher AS item_999, e.saldo_transportar AS item_998
  FROM totais o CROSS JOIN estados e CROSS JOIN creditos c
