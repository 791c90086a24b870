-- D190: a transport document's values by CST, CFOP and rate, of a category writing D190 (or,
-- for a document without items, D100, D110 and 0200; or D100, D190 and 0200 without D110): an
-- exit's service items, an entry's items, else its ICMS rows. The CST keeps its last two
-- digits ("040" when it has none); the bases of CST 040 and 090 are left out (003 and 002 sum
-- them too). Sums are made on numbers and written as plain numbers.
WITH docs AS (
  SELECT p.saida, p.entrada, p.ordem
  FROM unnest(CAST(:sequencial_nota_saida AS bigint[]), CAST(:sequencial_nota_entrada AS bigint[]), CAST(:cod_mod AS text[]))
       WITH ORDINALITY AS p(saida, entrada, cod_mod, ordem)
  WHERE p.cod_mod IN ('07', '08', '8B', '09', '10', '11', '26', '27', '57')
), saidas AS (
  SELECT d.ordem, ns.*, ca.efd_registrod100 AS r100, ca.efd_registrod110 AS r110, ca.efd_registrod190 AS r190,
         ca.efd_registro0200 AS r0200, tr.base AS base_icms_documento
  FROM docs d
  JOIN torva_mat.nota_saida ns ON ns.sequencial_nota_saida = d.saida
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
  -- The document's ICMS base read once, not per item.
  LEFT JOIN LATERAL (SELECT sum(t.base_calculo) AS base FROM torva_fis.tributacao_saida t
                     WHERE t.sequencial_nota_saida = ns.sequencial_nota_saida AND t.codigo_tipo_imposto = 1) tr ON true
  WHERE ca.livro_fiscal = 1
), entradas AS (
  SELECT d.ordem, ne.*, ca.efd_registrod100 AS r100, ca.efd_registrod110 AS r110, ca.efd_registrod190 AS r190,
         ca.efd_registro0200 AS r0200, tr.base AS base_icms_documento, tr.icms AS icms_documento
  FROM docs d
  JOIN torva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = d.entrada
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
  LEFT JOIN LATERAL (SELECT sum(t.base_calculo) AS base, sum(t.imposto_creditado) AS icms FROM torva_mat.tributacao_entrada t
                     WHERE t.sequencial_nota_entrada = ne.sequencial_nota_entrada AND t.codigo_tipo_imposto = 1) tr ON true
  WHERE ca.livro_fiscal = 1
), valores AS (
  SELECT s.ordem, lpad(coalesce(nullif(trim(substr(lpad(i.cst_icms::text, 3, '0'), 2, 2)), ''), '40'), 3, '0') AS cst_icms,
         coalesce(trunc(i.cfop)::text, ' ') AS cfop, coalesce(i.aliquota_icms, 0) AS aliquota,
         coalesce(i.quantidade, 0) * coalesce(i.valor_unitario, 0) AS vl_opr,
         CASE WHEN coalesce(s.base_icms_documento, 0) = 0 THEN 0 ELSE coalesce(i.base_calculo_icms, 0) END AS vl_bc,
         coalesce(it.valor_icms_nfe, 0) AS vl_icms, coalesce(i.valor_reducao_base_calculo, 0) AS vl_red
  FROM saidas s
  JOIN torva_mat.item_nota_servico it ON it.sequencial_nota_saida = s.sequencial_nota_saida
  JOIN torva_nfe.item_nota i ON i.id_item_nota = it.id_item_nota
  WHERE s.r190 = 1
  UNION ALL
  SELECT e.ordem, lpad(coalesce(nullif(trim(substr(lpad(i.cst_icms::text, 3, '0'), 2, 2)), ''), '40'), 3, '0'),
         coalesce(torva_fis.efd_cfop(coalesce(i.cfop, (SELECT max(t.codigo_natureza_operacao) FROM torva_mat.tributacao_entrada t
                                                       WHERE t.sequencial_nota_entrada = e.sequencial_nota_entrada))), ' '),
         coalesce(i.aliquota_icms, 0), coalesce(i.total_item, 0),
         CASE WHEN coalesce(e.base_icms_documento, 0) = 0 THEN 0 ELSE coalesce(i.base_calculo_icms, 0) END,
         coalesce(i.valor_icms, 0), 0
  FROM entradas e
  JOIN torva_mat.item_entrada ie ON ie.sequencial_nota_entrada = e.sequencial_nota_entrada
  JOIN torva_nfe.item_nota i ON i.id_item_nota = ie.id_item_nota
  WHERE e.r190 = 1
  UNION ALL
  -- An exit without service items: its ICMS rows by CFOP and rate.
  SELECT s.ordem, CASE min(t.codigo_tipo_tributacao) WHEN 1 THEN '000' WHEN 2 THEN '040' WHEN 3 THEN '090' END,
         coalesce(torva_fis.efd_cfop(t.codigo_natureza_operacao), ' '),
         trunc(CASE WHEN t.codigo_tipo_tributacao IN (1, 5) THEN t.aliquota ELSE coalesce(t.aliquota_icms_corresp, 0) END, 2),
         trunc(pkg_nota_saida.valor_contabil_cfop_aliquota(CAST(:data_inicial AS timestamp), CAST(:data_final AS timestamp),
                 s.codigo_empresa, trunc(t.codigo_natureza_operacao), s.sequencial_nota_saida,
                 CASE WHEN t.codigo_tipo_tributacao IN (1, 5) THEN t.aliquota ELSE coalesce(t.aliquota_icms_corresp, 0) END), 2),
         sum(CASE WHEN t.codigo_tipo_tributacao = 1 THEN trunc(t.base_calculo, 2) ELSE 0 END),
         sum(CASE WHEN t.codigo_tipo_tributacao = 1 THEN trunc(t.imposto_debitado, 2) ELSE 0 END), 0
  FROM saidas s
  JOIN torva_fis.tributacao_saida t ON t.sequencial_nota_saida = s.sequencial_nota_saida AND t.codigo_tipo_imposto = 1
  WHERE s.r100 = 1 AND s.r110 = 1 AND s.r0200 = 1
    AND NOT EXISTS (SELECT 1 FROM torva_mat.item_nota_servico it WHERE it.sequencial_nota_saida = s.sequencial_nota_saida)
  GROUP BY s.ordem, s.codigo_empresa, s.sequencial_nota_saida, t.codigo_natureza_operacao,
           CASE WHEN t.codigo_tipo_tributacao IN (1, 5) THEN t.aliquota ELSE coalesce(t.aliquota_icms_corresp, 0) END
  UNION ALL
  -- An entry without items: its header values under its ICMS rows' CFOP.
  SELECT e.ordem, CASE min(t.codigo_tipo_tributacao) WHEN 1 THEN '000' WHEN 2 THEN '040' WHEN 3 THEN '090' END,
         coalesce(torva_fis.efd_cfop(max(t.codigo_natureza_operacao)), ' '),
         trunc(coalesce(torva_mat.f_aliquota_icms(e.sequencial_nota_entrada), 0), 2), trunc(e.valor_total, 2),
         trunc(coalesce(e.base_icms_documento, 0), 2), trunc(coalesce(e.icms_documento, 0), 2), 0
  FROM entradas e
  LEFT JOIN torva_mat.tributacao_entrada t ON t.sequencial_nota_entrada = e.sequencial_nota_entrada AND t.codigo_tipo_imposto = 1
  WHERE e.r100 = 1 AND e.r0200 = 1 AND (e.r110 = 1 OR e.r190 = 1)
    AND NOT EXISTS (SELECT 1 FROM torva_mat.item_entrada ie WHERE ie.sequencial_nota_entrada = e.sequencial_nota_entrada)
  GROUP BY e.ordem, e.sequencial_nota_entrada, e.valor_total, e.base_icms_documento, e.icms_documento
)
SELECT 'D190' AS reg, v.cst_icms, v.cfop, torva_fis.efd_valor(v.aliquota) AS aliq_icms,
       torva_fis.efd_numero(sum(v.vl_opr)) AS vl_opr,
       torva_fis.efd_numero(sum(CASE WHEN /*BASE-004(I)*/ v.cst_icms IN ('040', '090') /*BASE-004(F)*/
                                               /*BASE-003(R) false BASE-003(R)*/ THEN 0 ELSE v.vl_bc END)) AS vl_bc_icms,
       torva_fis.efd_numero(sum(v.vl_icms)) AS vl_icms, torva_fis.efd_numero(sum(v.vl_red)) AS vl_red_bc, NULL AS cod_obs,
       v.ordem AS ordem_pai
FROM valores v
GROUP BY v.ordem, v.cst_icms, v.cfop, v.aliquota
ORDER BY v.ordem, v.cst_icms, v.cfop, v.aliquota
