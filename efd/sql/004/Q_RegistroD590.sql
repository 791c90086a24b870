-- D590: a communication bill's items summed by CST, CFOP and rate, of a category writing D590 in
-- the book, not cancelled; a bill without items gives one line from its ICMS rows. 002 sums the
-- items' values unrounded and writes the bill's observation code.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
), notas AS (
  SELECT d.ordem, nf.id_nota_fiscal, nf.tipo_documento, nf.valor_total, nf.inf_complementares, ca.efd_registro0460 AS r0460
  FROM docs d
  JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 0
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  WHERE ca.efd_registrod590 = 1 AND ca.livro_fiscal = 1 AND coalesce(nf.situacao, ' ') <> 'C'
  UNION ALL
  SELECT d.ordem, nf.id_nota_fiscal, nf.tipo_documento, nf.valor_total, nf.inf_complementares, ca.efd_registro0460
  FROM docs d
  JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 1
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  WHERE ca.efd_registrod590 = 1 AND ca.livro_fiscal = 1 AND coalesce(nf.situacao, ' ') <> 'C'
), grupos AS (
  SELECT n.ordem, n.id_nota_fiscal, torva_fis.efd_cst(i.cst_icms) AS cst_icms, torva_fis.efd_cfop(i.cfop) AS cfop,
         trunc(coalesce(i.aliquota_icms, 0), 2) AS aliquota,
         /*OPERACAO-004(I)*/ sum(round(coalesce(i.total_item, 0), 2)) /*OPERACAO-004(F)*/
         /*OPERACAO-002(R) sum(coalesce(i.total_item, 0)) OPERACAO-002(R)*/ AS operacao,
         sum(coalesce(i.base_calculo_icms, 0)) AS base, sum(coalesce(i.valor_icms, 0)) AS icms,
         sum(coalesce(i.base_calculo_st, 0)) AS base_st, sum(coalesce(i.valor_icms_st, 0)) AS icms_st,
         sum(CASE WHEN i.aliquota_reducao > 0 THEN
               round(/*OPERACAO-004(I)*/ round(i.total_item, 2) /*OPERACAO-004(F)*/ /*OPERACAO-002(R) i.total_item OPERACAO-002(R)*/
                     * i.aliquota_reducao / 100, 2) ELSE 0 END) AS reducao
  FROM notas n
  JOIN torva_nfe.item_nota i ON i.id_nota_fiscal = n.id_nota_fiscal
  GROUP BY n.ordem, n.id_nota_fiscal, torva_fis.efd_cst(i.cst_icms), torva_fis.efd_cfop(i.cfop), trunc(coalesce(i.aliquota_icms, 0), 2)
  UNION ALL
  -- A bill without items: its ICMS rows.
  SELECT n.ordem, n.id_nota_fiscal, t.cst_icms, coalesce(t.cfop, ' '), trunc(coalesce(t.aliquota, 0), 2), n.valor_total,
         t.base, t.icms, 0, 0, 0
  FROM notas n
  CROSS JOIN LATERAL (
    SELECT CASE min(te.codigo_tipo_tributacao) WHEN 1 THEN '000' WHEN 2 THEN '040' WHEN 3 THEN '090' END AS cst_icms,
           torva_fis.efd_cfop(max(te.codigo_natureza_operacao)) AS cfop,
           torva_mat.f_aliquota_icms(ne.sequencial_nota_entrada) AS aliquota,
           torva_mat.f_base_icms(ne.sequencial_nota_entrada) AS base, torva_mat.f_valor_icms(ne.sequencial_nota_entrada) AS icms
    FROM torva_mat.nota_entrada ne
    LEFT JOIN torva_mat.tributacao_entrada te ON te.sequencial_nota_entrada = ne.sequencial_nota_entrada AND te.codigo_tipo_imposto = 1
    WHERE n.tipo_documento = 0 AND ne.id_nota_fiscal = n.id_nota_fiscal
    GROUP BY ne.sequencial_nota_entrada
    UNION ALL
    SELECT CASE min(ts.codigo_tipo_tributacao) WHEN 1 THEN '000' WHEN 2 THEN '040' WHEN 3 THEN '090' END,
           torva_fis.efd_cfop(max(ts.codigo_natureza_operacao)),
           torva_fis.aliquota_icms(ns.sequencial_nota_saida), torva_fis.base_icms(ns.sequencial_nota_saida),
           torva_fis.valor_icms(ns.sequencial_nota_saida)
    FROM torva_mat.nota_saida ns
    LEFT JOIN torva_fis.tributacao_saida ts ON ts.sequencial_nota_saida = ns.sequencial_nota_saida AND ts.codigo_tipo_imposto = 1
    WHERE n.tipo_documento = 1 AND ns.id_nota_fiscal = n.id_nota_fiscal
    GROUP BY ns.sequencial_nota_saida
  ) t
  WHERE NOT EXISTS (SELECT 1 FROM torva_nfe.item_nota i WHERE i.id_nota_fiscal = n.id_nota_fiscal)
)
SELECT 'D590' AS reg, g.cst_icms, g.cfop, torva_fis.efd_valor(g.aliquota) AS aliq_icms,
       /*OPERACAO-004(I)*/ torva_fis.efd_valor_arredondado(g.operacao) /*OPERACAO-004(F)*/
       /*OPERACAO-002(R) torva_fis.efd_valor(g.operacao) OPERACAO-002(R)*/ AS vl_opr,
       torva_fis.efd_valor(g.base) AS vl_bc_icms, torva_fis.efd_valor(g.icms) AS vl_icms,
       torva_fis.efd_valor(g.base_st) AS vl_bc_icms_st, torva_fis.efd_valor(g.icms_st) AS vl_icms_st,
       torva_fis.efd_valor_arredondado(g.reducao) AS vl_red_icms,
       /*OBSERVACAO-004(I)*/ NULL /*OBSERVACAO-004(F)*/
       /*OBSERVACAO-002(R)
       CASE WHEN torva_fis.efd_tem_texto(n.inf_complementares) AND n.r0460 = 1
            THEN torva_fis.efd_codigo_nota(n.id_nota_fiscal) END
       OBSERVACAO-002(R)*/ AS cod_obs,
       g.ordem AS ordem_pai
FROM grupos g
JOIN notas n ON n.ordem = g.ordem AND n.id_nota_fiscal = g.id_nota_fiscal
ORDER BY g.ordem, g.cst_icms, g.cfop, g.aliquota
