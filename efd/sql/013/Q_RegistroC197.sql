-- C197 of layout 013: the adjustment lines of a document after one of its C195 lines, bound with
-- the document (null: no lines after that C195). An input item with a rate differential gives
-- its own adjustment code, else its category's, ICMS 0 and the differential (truncated to cents)
-- as other values, whatever the company books it as; an item with neither code has no line (the
-- inconsistency report lists its document), since the guide requires COD_AJ; an output item its
-- FUNDERSUL from March 2019. Under the assessment's switch a document's presumed credit, per adjustment code and
-- rate, as 018 writes an output's: E110 counts it among the adjustments of credit, not in E111.
-- The documents' item rows are read once, only the columns used, and the lines found per document
-- go under each of its parents at the end (a document's lines are the same under each). 012
-- writes no FUNDERSUL.
WITH pais AS (
  SELECT p.id, p.ordem
  FROM unnest(CAST(:id_nota_fiscal AS bigint[]), CAST(:id_observacao_livro AS bigint[])) WITH ORDINALITY AS p(id, observacao, ordem)
  WHERE p.id IS NOT NULL
), entradas AS (
  SELECT n.id_nota_fiscal AS id, n.diferencial_aliquota_icms, n.base_calculo_icms_diferencial, n.aliquota_icms_diferencial,
         n.valor_icms_diferencial, e.gerar_registro_c197, n.base_credito_presumido, n.aliquota_credito_presumido,
         n.valor_credito_presumido, n.cod_ajuste_credito_presumido,
         substr(coalesce(nullif(trim(n.cod_ajuste_difal), ''), nullif(trim(c.codigo_ajuste_dif_aliquota), '')), 1, 10) AS codigo_difal,
         coalesce(n.codigo_produto, 'M' || n.codigo_material::text) AS item
  FROM torva_fis.v_nota_entrada_icms n
  JOIN torva_fis.empresa e ON e.codigo_empresa = n.codigo_empresa
  LEFT JOIN torva_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = n.categoria
  WHERE n.id_nota_fiscal = ANY(CAST(:id_nota_fiscal AS bigint[])) AND n.cod_sit NOT IN ('02', '03', '04', '05')
), saidas AS (
  SELECT n.id_nota_fiscal AS id, n.data_emissao, n.valor_fundersul, n.base_credito_presumido, n.aliquota_credito_presumido, n.valor_credito_presumido,
         n.cod_ajuste_credito_presumido, coalesce(n.codigo_produto, 'M' || n.codigo_material::text) AS item
  FROM torva_fis.v_nota_saida_icms n
  WHERE n.id_nota_fiscal = ANY(CAST(:id_nota_fiscal AS bigint[]))
), ajustes AS (
  SELECT n.id, n.codigo_difal AS cod_aj, ' ' AS descr, n.item AS cod_item,
         coalesce(n.base_calculo_icms_diferencial, 0) AS base, coalesce(n.aliquota_icms_diferencial, 0) AS aliquota,
         0 AS icms, trunc(coalesce(n.valor_icms_diferencial, 0), 2) AS outros
  FROM entradas n
  WHERE n.gerar_registro_c197 = 1 AND n.diferencial_aliquota_icms > 0 AND n.codigo_difal IS NOT NULL
  /*FUNDERSUL-013(I)*/
  UNION
  SELECT n.id, 'MS70000002', ' ', n.item, 0, 0, coalesce(n.valor_fundersul, 0), 0
  FROM saidas n
  WHERE n.valor_fundersul > 0 AND n.data_emissao >= DATE '2019-03-01'
  /*FUNDERSUL-013(F)*/
  UNION
  SELECT n.id, substr(n.cod_ajuste_credito_presumido, 1, 10), 'CRÉDITO PRESUMIDO', ' ',
         coalesce(sum(n.base_credito_presumido), 0), n.aliquota_credito_presumido, coalesce(sum(n.valor_credito_presumido), 0), 0
  FROM (SELECT id, base_credito_presumido, aliquota_credito_presumido, valor_credito_presumido, cod_ajuste_credito_presumido
        FROM entradas
        UNION ALL
        SELECT id, base_credito_presumido, aliquota_credito_presumido, valor_credito_presumido, cod_ajuste_credito_presumido
        FROM saidas) n
  WHERE CAST(:gera_credito_presumido_c197 AS integer) = 1 AND n.aliquota_credito_presumido > 0
    AND n.valor_credito_presumido > 0 AND nullif(trim(n.cod_ajuste_credito_presumido), '') IS NOT NULL
  GROUP BY n.id, substr(n.cod_ajuste_credito_presumido, 1, 10), n.aliquota_credito_presumido
)
SELECT 'C197' AS reg,
       a.cod_aj AS cod_aj,
       a.descr AS descr_compl_aj,
       a.cod_item AS cod_item,
       torva_fis.efd_valor(a.base) AS vl_bc_icms,
       torva_fis.efd_valor(coalesce(a.aliquota, 0)) AS aliq_icms,
       torva_fis.efd_valor(a.icms) AS vl_icms,
       torva_fis.efd_valor(a.outros) AS vl_outros,
       p.ordem AS ordem_pai
FROM ajustes a
JOIN pais p ON p.id = a.id
ORDER BY p.ordem, a.cod_aj COLLATE "C", a.cod_item COLLATE "C", a.descr COLLATE "C", a.aliquota, a.base, a.icms
