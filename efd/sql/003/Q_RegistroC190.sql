-- C190: a note's items summed by CST, CFOP and ICMS rate (an entry without items, a utility
-- bill, gives one line of its header amounts), for a category writing C190 in the book; the
-- parent passes no cancelled note. Sums are made on numbers, formatted last. COD_OBS names the
-- note's observation of 0460: an entry with a complementary text of a category writing 0460,
-- an exit also of a category of consumer invoices with an item of a consumer sale. 002 writes
-- VL_OPR truncated, its exits' reductions in their older form, and no COD_OBS.
-- VL_OPR is the items' accounting value, as the books and GIA take it: the goods less the
-- discount, with freight, insurance, other costs, the IPI shown (once: the item's, else the
-- note line's) and the ICMS ST, so that a note's lines add up to its total. VL_BC_ICMS is the
-- items' base as their ICMS was worked out on it (a complement's reduction is only VL_RED_BC),
-- so that a note's lines add up to its C100's base.
-- The parent's notes and their items are read from the run's month (pg_temp.efd_notas_mes and
-- pg_temp.efd_itens_mes), with only the columns the lines need; a note's text is looked at only
-- when its category writes 0460.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
), notas AS (
  -- Each note found once, its category (of entries or of exits, by its type) beside it; entries
  -- first, then exits, each in the parent's order, as the items are summed in that order.
  SELECT d.ordem, nf.id_nota_fiscal, nf.tipo_documento, nf.origem, nf.valor_total, nf.base_calculo_icms, nf.valor_icms,
         nf.base_calculo_icms_st, nf.valor_icms_st, nf.valor_ipi,
         cs.nota_complemento,
         CASE WHEN nf.tipo_documento = 0
              THEN ce.efd_registro0460 = 1 AND torva_fis.efd_tem_texto(nf.inf_complementares)
              ELSE cs.efd_registro0460 = 1 AND (cs.efd_registroc320 = 1 OR (cs.efd_registroc350 = 1 AND cs.efd_registroc390 = 1))
                AND torva_fis.efd_tem_texto(nf.inf_complementares)
                AND EXISTS (SELECT 1 FROM pg_temp.efd_itens_mes i
                            WHERE i.id_nota_fiscal = nf.id_nota_fiscal AND torva_fis.efd_cfop(i.cfop) LIKE '5%' AND i.total_item > 0)
         END AS observada
  FROM docs d
  JOIN pg_temp.efd_notas_mes nf ON nf.id_nota_fiscal = d.id
  LEFT JOIN torva_mat.categoria_nota_entrada ce ON nf.tipo_documento = 0 AND ce.sequencial_categoria_entrada = nf.categoria
  LEFT JOIN torva_ven.categoria_pedido cs ON nf.tipo_documento = 1 AND cs.sequencial_categoria_pedido = nf.categoria
  WHERE (ce.efd_registroc190 = 1 AND ce.livro_fiscal = 1) OR (cs.efd_registroc190 = 1 AND cs.livro_fiscal = 1)
  ORDER BY nf.tipo_documento, d.ordem
), itens AS (
  SELECT n.ordem, n.tipo_documento, i.cst_icms AS cst, trunc(i.cfop) AS cfop, trunc(coalesce(i.aliquota_icms, 0), 2) AS aliquota,
         coalesce(i.valor_contabil, coalesce(i.total_item, 0) - coalesce(i.valor_desconto, 0) + coalesce(i.valor_frete, 0)
                  + coalesce(i.valor_seguro, 0) + coalesce(i.despesas_acessorias, 0)
                  + coalesce(i.valor_ipi_item, i.valor_ipi, 0) + coalesce(i.valor_icms_st, 0))::numeric(15,2) AS operacao,
         coalesce(i.base_calculo_icms, 0) AS base, coalesce(i.valor_icms, 0) AS icms,
         coalesce(i.base_calculo_st, 0) AS base_st, coalesce(i.valor_icms_st, 0) AS icms_st, coalesce(i.valor_ipi, 0) AS ipi,
         CASE WHEN coalesce(i.aliquota_reducao, 0) <= 0 THEN 0
              /*VALOR-003(I)*/
              WHEN n.tipo_documento = 1 AND n.nota_complemento = 1 AND n.origem = 'A'
                THEN round(coalesce(i.base_calculo_icms, 0) * i.aliquota_reducao / 100, 2)
              WHEN n.tipo_documento = 1 AND coalesce(i.valor_unitario_pauta, 0) > 0 AND n.nota_complemento = 0
                THEN round(coalesce(i.quantidade, 0) * i.valor_unitario_pauta * i.aliquota_reducao / 100, 2)
              ELSE round(round(coalesce(i.total_item, 0), 2) * i.aliquota_reducao / 100, 2) END
              /*VALOR-003(F)*/
              /*VALOR-002(R)
              WHEN n.tipo_documento = 1 AND coalesce(i.valor_unitario_pauta, 0) > 0
                THEN round(coalesce(i.quantidade, 0) * i.valor_unitario_pauta * i.aliquota_reducao / 100, 2)
              ELSE round(coalesce(i.total_item, 0) * i.aliquota_reducao / 100, 2) END
              VALOR-002(R)*/ AS reducao,
         n.observada, n.id_nota_fiscal
  FROM notas n
  JOIN pg_temp.efd_itens_mes i ON i.id_nota_fiscal = n.id_nota_fiscal
), grupos AS (
  SELECT i.ordem, torva_fis.efd_cst(i.cst) AS cst_icms, torva_fis.efd_cfop(i.cfop) AS cfop, i.aliquota,
         sum(i.operacao) AS operacao, sum(i.base) AS base, sum(i.icms) AS icms,
         sum(i.base_st) AS base_st, sum(i.icms_st) AS icms_st, sum(i.reducao) AS reducao, sum(i.ipi) AS ipi,
         CASE WHEN bool_or(i.observada) THEN max(i.id_nota_fiscal) END AS observacao
  FROM itens i
  GROUP BY i.ordem, i.cst, i.cfop, i.aliquota
  UNION ALL
  -- An entry without items: its header, under the CFOP of its first ICMS row.
  SELECT n.ordem, '000', torva_fis.efd_cfop(t.cfop), coalesce(t.aliquota, 0), n.valor_total, n.base_calculo_icms, n.valor_icms,
         n.base_calculo_icms_st, n.valor_icms_st, 0, n.valor_ipi, CASE WHEN n.observada THEN n.id_nota_fiscal END
  -- The entries without items found first: only theirs need their ICMS rows.
  FROM (SELECT * FROM notas n
        WHERE n.tipo_documento = 0 AND NOT EXISTS (SELECT 1 FROM pg_temp.efd_itens_mes i WHERE i.id_nota_fiscal = n.id_nota_fiscal)
        OFFSET 0) n
  LEFT JOIN LATERAL (
    SELECT min(te.codigo_natureza_operacao) AS cfop, max(te.aliquota) AS aliquota
    FROM torva_mat.nota_entrada ne
    JOIN torva_mat.tributacao_entrada te ON te.sequencial_nota_entrada = ne.sequencial_nota_entrada AND te.codigo_tipo_imposto = 1
    WHERE ne.id_nota_fiscal = n.id_nota_fiscal
  ) t ON true
)
SELECT 'C190' AS reg, g.cst_icms, g.cfop, torva_fis.efd_valor(g.aliquota) AS aliq_icms,
       /*VALOR-003(I)*/ torva_fis.efd_valor_arredondado(g.operacao) /*VALOR-003(F)*/
       /*VALOR-002(R) torva_fis.efd_valor(g.operacao) VALOR-002(R)*/ AS vl_opr,
       torva_fis.efd_valor(g.base) AS vl_bc_icms, torva_fis.efd_valor(g.icms) AS vl_icms, torva_fis.efd_valor(g.base_st) AS vl_bc_icms_st,
       torva_fis.efd_valor(g.icms_st) AS vl_icms_st, torva_fis.efd_valor_arredondado(g.reducao) AS vl_red_bc,
       torva_fis.efd_valor(g.ipi) AS vl_ipi, torva_fis.efd_codigo_nota(g.observacao) AS cod_obs, g.ordem AS ordem_pai
FROM grupos g
ORDER BY g.ordem, g.cst_icms, g.cfop, g.aliquota
