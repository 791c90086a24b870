-- D197: the adjustment lines of a transport document after one of its D195 lines, bound with
-- the document (null: no lines after that D195) and the D195's CAT 66 observation (0 for an
-- ordinary one). The document's own sources (input rate differential, FUNDERSUL of outputs)
-- follow its first D195 line: the ordinary observation's, or, when the document has only
-- CAT 66 observations, the first of them; a CAT 66 observation's adjustments are its own
-- (016 has no CAT 66 adjustments). 015 takes the input category's code alone.
WITH pais AS (
  SELECT p.id, coalesce(p.observacao, 0) AS observacao, p.ordem
  FROM unnest(CAST(:id_nota_fiscal AS bigint[]), CAST(:id_observacao_livro AS bigint[])) WITH ORDINALITY AS p(id, observacao, ordem)
  WHERE p.id IS NOT NULL
), cat66 AS (
  SELECT a.id_nota_fiscal, a.id_observacao_livro
  FROM torva_nfe.nota_fiscal_ajuste a
  JOIN torva_fis.observacao_livro o ON o.id_observacao_livro = a.id_observacao_livro AND o.descricao IS NOT NULL
  WHERE a.tipo_ajuste = 'PC' AND a.id_nota_fiscal IN (SELECT id FROM pais)
), documento AS (
  SELECT p.* FROM pais p
  WHERE p.observacao = 0
     OR (NOT EXISTS (SELECT 1 FROM torva_fis.observacao_livro o
                     WHERE o.id_nota_fiscal = p.id AND o.descricao IS NOT NULL
                       AND NOT EXISTS (SELECT 1 FROM cat66 c WHERE c.id_nota_fiscal = o.id_nota_fiscal
                                                              AND c.id_observacao_livro = o.id_observacao_livro))
         AND p.observacao = (SELECT min(c.id_observacao_livro) FROM cat66 c WHERE c.id_nota_fiscal = p.id))
), itens AS (
  -- A document's lines are the run's month's (pg_temp.efd_mes), through the document's index;
  -- the differential's base, rate and amount, which the month does not carry, are the item's
  -- own, by its key, for the lines with a differential alone.
  SELECT d.ordem,
         substr(/*AJUSTE-NOTA-018(I)*/coalesce(nullif(trim(n.cod_ajuste_difal), ''), /*AJUSTE-NOTA-018(F)*/nullif(trim(c.codigo_ajuste_dif_aliquota), '')/*AJUSTE-NOTA-018(I)*/)/*AJUSTE-NOTA-018(F)*/, 1, 10) AS cod_aj,
         coalesce(n.codigo_produto, 'M' || n.codigo_material::text) AS cod_item,
         coalesce(it.base_calculo_icms_diferencial, 0) AS base,
         coalesce(it.aliquota_icms_diferencial, 0) AS aliquota,
         CASE WHEN coalesce(e.cons_dif_aliquota_d197, 'I') = 'I' THEN coalesce(it.valor_icms_diferencial, 0) ELSE 0 END AS icms,
         CASE WHEN e.cons_dif_aliquota_d197 = 'O' THEN coalesce(it.valor_icms_diferencial, 0) ELSE 0 END AS outros
  FROM documento d
  JOIN pg_temp.efd_mes n ON n.tipo_documento = 0 AND n.id_nota_fiscal = d.id
  JOIN torva_fis.empresa e ON e.codigo_empresa = n.codigo_empresa
  LEFT JOIN torva_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = n.categoria
  JOIN torva_nfe.item_nota it ON it.id_item_nota = n.id_item_nota
  WHERE e.gerar_registro_d197 = 1 AND n.cod_sit NOT IN ('02', '03', '04', '05')
    AND n.diferencial_aliquota_icms > 0
    AND /*AJUSTE-NOTA-018(I)*/coalesce(nullif(trim(n.cod_ajuste_difal), ''), /*AJUSTE-NOTA-018(F)*/nullif(trim(c.codigo_ajuste_dif_aliquota), '')/*AJUSTE-NOTA-018(I)*/)/*AJUSTE-NOTA-018(F)*/ IS NOT NULL
  UNION ALL
  SELECT d.ordem, 'MS70000002', coalesce(n.codigo_produto, 'M' || n.codigo_material::text), 0, 0,
         coalesce(n.valor_fundersul, 0), 0
  FROM documento d
  JOIN pg_temp.efd_mes n ON n.tipo_documento = 1 AND n.id_nota_fiscal = d.id
  WHERE n.valor_fundersul > 0 AND n.data_emissao >= DATE '2019-03-01'
), ajustes AS (
  -- Items of one code, item and rate are summed: two equal items are two values.
  SELECT i.ordem, i.cod_aj, NULL::text AS descr, i.cod_item, sum(i.base) AS base, i.aliquota, sum(i.icms) AS icms,
         sum(i.outros) AS outros
  FROM itens i
  GROUP BY i.ordem, i.cod_aj, i.cod_item, i.aliquota
  /*CAT66-018(I)*/
  UNION
  SELECT p.ordem, a.cod_ajuste, a.decricao, NULL, coalesce(sum(a.base_calculo_icms), 0), coalesce(sum(a.aliquota_icms), 0),
         coalesce(sum(a.valor_icms), 0), coalesce(sum(a.outros_valores), 0)
  FROM pais p
  JOIN torva_nfe.nota_fiscal_ajuste a ON a.id_nota_fiscal = p.id AND a.id_observacao_livro = p.observacao
  WHERE a.tipo_ajuste = 'PC'
  GROUP BY p.ordem, a.cod_ajuste, a.decricao
  /*CAT66-018(F)*/
)
SELECT 'D197' AS reg,
       a.cod_aj AS cod_aj,
       a.descr AS descr_compl_aj,
       a.cod_item AS cod_item,
       torva_fis.efd_valor(a.base) AS vl_bc_icms,
       torva_fis.efd_valor(a.aliquota) AS aliq_icms,
       torva_fis.efd_valor(a.icms) AS vl_icms,
       torva_fis.efd_valor(a.outros) AS vl_outros,
       a.ordem AS ordem_pai
FROM ajustes a
ORDER BY a.ordem, a.cod_aj COLLATE "C", a.cod_item COLLATE "C", a.descr COLLATE "C", a.aliquota, a.base, a.icms
