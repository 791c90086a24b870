-- C190: a note's items summed by CST, CFOP and ICMS rate (an entry without items, a utility
-- bill, gives one line of its header amounts), for a category writing C190 in the book; the
-- parent passes no cancelled note. Sums are made on numbers, formatted last. An electronic
-- entry of a company whose livestock parameters keep its taxes out of the books gives its
-- CST 0 CFOP 2101 group without ICMS. VL_OPR is the items' accounting value, as the books and
-- GIA take it: the goods less the discount, with freight, insurance, other costs, the IPI shown
-- (once: the item's, else the note line's) and the ICMS ST, so that a note's lines add up to its total.
-- VL_BC_ICMS is the items' base as their ICMS was worked out on it (a complement's reduction
-- is only VL_RED_BC), so that a note's lines add up to its C100's base.
-- The parent's notes and their items are read from the run's month (pg_temp.efd_notas_mes and
-- pg_temp.efd_itens_mes), with only the columns the lines need.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
), notas AS (
  -- Each note found once, its category (of entries or of exits, by its type) beside it; entries
  -- first, then exits, each in the parent's order, as the items are summed in that order.
  SELECT d.ordem, nf.id_nota_fiscal, nf.tipo_documento, nf.origem, nf.valor_total, nf.base_calculo_icms, nf.valor_icms,
         nf.base_calculo_icms_st, nf.valor_icms_st, nf.valor_ipi,
         CASE WHEN nf.tipo_documento = 0 THEN coalesce(pe.imprime_imposto_livros, 1) ELSE 1 END AS imprime,
         cs.nota_complemento
  FROM docs d
  JOIN pg_temp.efd_notas_mes nf ON nf.id_nota_fiscal = d.id
  LEFT JOIN torva_mat.categoria_nota_entrada ce ON nf.tipo_documento = 0 AND ce.sequencial_categoria_entrada = nf.categoria
  LEFT JOIN torva_ven.categoria_pedido cs ON nf.tipo_documento = 1 AND cs.sequencial_categoria_pedido = nf.categoria
  LEFT JOIN torva_pec.parametros pe ON nf.tipo_documento = 0 AND pe.codigo_empresa = nf.codigo_empresa
  WHERE (ce.efd_registroc190 = 1 AND ce.livro_fiscal = 1) OR (cs.efd_registroc190 = 1 AND cs.livro_fiscal = 1)
  ORDER BY nf.tipo_documento, d.ordem
), itens AS (
  SELECT n.ordem, n.tipo_documento,
         i.cst_icms AS cst, trunc(i.cfop) AS cfop, trunc(coalesce(i.aliquota_icms, 0), 2) AS aliquota,
         n.tipo_documento = 0 AND n.origem = 'FE' AND n.imprime = 0 AND i.cst_icms = 0 AND trunc(i.cfop) = 2101 AS sem_icms,
         coalesce(i.valor_contabil, coalesce(i.total_item, 0) - coalesce(i.valor_desconto, 0) + coalesce(i.valor_frete, 0)
                  + coalesce(i.valor_seguro, 0) + coalesce(i.despesas_acessorias, 0)
                  + coalesce(i.valor_ipi_item, i.valor_ipi, 0) + coalesce(i.valor_icms_st, 0))::numeric(15,2) AS operacao,
         coalesce(i.base_calculo_icms, 0) AS base, coalesce(i.valor_icms, 0) AS icms,
         coalesce(i.base_calculo_st, 0) AS base_st,
         CASE WHEN coalesce(i.base_calculo_st, 0) <> 0 OR n.tipo_documento = 1 THEN coalesce(i.valor_icms_st, 0) ELSE 0 END AS icms_st,
         coalesce(i.valor_ipi, 0) AS ipi,
         CASE WHEN coalesce(i.aliquota_reducao, 0) <= 0 THEN 0
              WHEN n.tipo_documento = 1 AND n.nota_complemento = 1 AND n.origem = 'A'
                THEN round(coalesce(i.base_calculo_icms, 0) * i.aliquota_reducao / 100, 2)
              WHEN n.tipo_documento = 1 AND coalesce(i.valor_unitario_pauta, 0) > 0 AND n.nota_complemento = 0
                THEN round(coalesce(i.quantidade, 0) * i.valor_unitario_pauta * i.aliquota_reducao / 100, 2)
              ELSE round(round(coalesce(i.total_item, 0), 2) * i.aliquota_reducao / 100, 2) END AS reducao
  FROM notas n
  JOIN pg_temp.efd_itens_mes i ON i.id_nota_fiscal = n.id_nota_fiscal
), grupos AS (
  SELECT i.ordem, CASE WHEN bool_and(i.sem_icms) THEN '000' ELSE torva_fis.efd_cst(i.cst) END AS cst_icms,
         torva_fis.efd_cfop(i.cfop) AS cfop,
         CASE WHEN bool_and(i.sem_icms) THEN 0 ELSE min(i.aliquota) END AS aliquota,
         sum(i.operacao) AS operacao,
         CASE WHEN bool_and(i.sem_icms) THEN 0 ELSE sum(i.base) END AS base,
         CASE WHEN bool_and(i.sem_icms) THEN 0 ELSE sum(i.icms) END AS icms,
         sum(i.base_st) AS base_st, sum(i.icms_st) AS icms_st, sum(i.reducao) AS reducao, sum(i.ipi) AS ipi,
         i.cst AS cst_ordem
  FROM itens i
  -- the livestock group is written without its rate: items of several rates are one line of it
  GROUP BY i.ordem, i.cst, i.cfop, CASE WHEN i.sem_icms THEN 0 ELSE i.aliquota END
  UNION ALL
  -- An entry without items: its header, under the CFOP of its first ICMS row.
  SELECT n.ordem, '000', torva_fis.efd_cfop(t.cfop), coalesce(t.aliquota, 0), n.valor_total, n.base_calculo_icms, n.valor_icms,
         n.base_calculo_icms_st, n.valor_icms_st, 0, n.valor_ipi, 0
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
       torva_fis.efd_valor_arredondado(g.operacao) AS vl_opr, torva_fis.efd_valor(g.base) AS vl_bc_icms,
       torva_fis.efd_valor(g.icms) AS vl_icms, torva_fis.efd_valor(g.base_st) AS vl_bc_icms_st,
       torva_fis.efd_valor(g.icms_st) AS vl_icms_st, torva_fis.efd_valor_arredondado(g.reducao) AS vl_red_bc,
       torva_fis.efd_valor(g.ipi) AS vl_ipi, NULL AS cod_obs, g.ordem AS ordem_pai
FROM grupos g
ORDER BY g.ordem, g.cst_icms, g.cfop, g.aliquota
