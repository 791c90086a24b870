-- C197: the adjustment lines of a document after one of its C195 lines. Bound with the document
-- (null: no lines after that C195) and the C195's adjustment observation (0 for an ordinary
-- one). The document-level sources (rate differential, FUNDERSUL, presumed credit, exempted
-- ICMS) hold only when the observation has no CAT 66 or energy adjustment; those two are the
-- observation's own (017 has no energy lines). 016 has neither exempted-ICMS nor CAT 66 lines,
-- does not look at the observation and writes the presumed credit item by item (equal lines
-- merged by the UNION).
WITH pais AS (
  SELECT p.id, p.observacao, p.ordem
  FROM unnest(CAST(:id_nota_fiscal AS bigint[]), CAST(:id_observacao_livro AS bigint[])) WITH ORDINALITY AS p(id, observacao, ordem)
  WHERE p.id IS NOT NULL
), documento AS (
  SELECT p.* FROM pais p
  /*OBSERVACAO-017(I)*/
  WHERE NOT EXISTS (SELECT 1 FROM torva_nfe.nota_fiscal_ajuste a
                    WHERE a.id_observacao_livro = coalesce(p.observacao, 0) AND a.tipo_ajuste IN ('PC', 'EE'))
  /*OBSERVACAO-017(F)*/
), presumidos AS (
  -- The batch's items with a presumed credit, through the items' index of the assessment's
  -- lines: the only lines whose item the month's own columns cannot tell apart.
  SELECT x.id_item_nota FROM documento y
  JOIN torva_nfe.item_nota x ON x.id_nota_fiscal = y.id AND x.valor_credito_presumido > 0
), entradas AS (
  -- A document's lines are the run's month's (pg_temp.efd_mes), found through the document's
  -- index; the adjustment columns the month does not carry are the item's own, by its key, read
  -- only for a line that some adjustment below can take (a rate differential, an exempted ICMS,
  -- a presumed credit).
  SELECT d.ordem, it.id_item_nota, it.diferencial_aliquota_icms, it.base_calculo_icms_diferencial, it.aliquota_icms_diferencial,
         it.valor_icms_diferencial, it.base_credito_presumido, it.aliquota_credito_presumido, it.valor_credito_presumido,
         it.cod_ajuste_icms_desonerado, it.base_desoneracao_icms, it.aliquota_desoneracao_icms AS aliq_desoneracao_icms,
         it.valor_desoneracao_icms AS desoneracao_valor_icms,
         e.gerar_registro_c197, coalesce(e.cons_dif_aliquota_c197, 'I') AS considera_difal,
         substr(coalesce(/*CODIGO-NOTA-016(I)*/ nullif(trim(it.cod_ajuste_difal), ''), /*CODIGO-NOTA-016(F)*/
                         nullif(trim(c.codigo_ajuste_dif_aliquota), '')), 1, 10) AS codigo_difal,
         coalesce(it.codigo_produto, 'M' || it.codigo_material::text) AS item
  FROM documento d
  JOIN pg_temp.efd_mes n ON n.id_nota_fiscal = d.id AND n.tipo_documento = 0
  JOIN torva_nfe.item_nota it ON it.id_item_nota = n.id_item_nota
  JOIN torva_fis.empresa e ON e.codigo_empresa = n.codigo_empresa
  LEFT JOIN torva_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = n.categoria
  WHERE n.cod_sit NOT IN ('02', '03', '04', '05')
    AND (n.diferencial_aliquota_icms > 0 OR (n.aliquota_desoneracao_icms > 0 AND n.valor_desoneracao_icms > 0)
         OR n.id_item_nota IN (SELECT p.id_item_nota FROM presumidos p))
), saidas AS (
  SELECT d.ordem, it.id_item_nota, it.valor_fundersul, it.base_credito_presumido, it.aliquota_credito_presumido,
         it.valor_credito_presumido, it.cod_ajuste_credito_presumido, it.cod_ajuste_icms_desonerado, it.base_desoneracao_icms,
         it.aliquota_desoneracao_icms, it.valor_desoneracao_icms, e.gerar_registro_c197,
         coalesce(it.codigo_produto, 'M' || it.codigo_material::text) AS item
  FROM documento d
  JOIN pg_temp.efd_mes n ON n.id_nota_fiscal = d.id AND n.tipo_documento = 1
  JOIN torva_nfe.item_nota it ON it.id_item_nota = n.id_item_nota
  JOIN torva_fis.empresa e ON e.codigo_empresa = n.codigo_empresa
  WHERE n.data_emissao >= DATE '2019-03-01'
    -- as the inputs: only a line with FUNDERSUL, an exempted ICMS or a presumed credit
    AND (n.valor_fundersul > 0 OR (n.aliquota_desoneracao_icms > 0 AND n.valor_desoneracao_icms > 0)
         OR n.id_item_nota IN (SELECT p.id_item_nota FROM presumidos p))
), ajustes AS (
  SELECT n.ordem, n.codigo_difal AS cod_aj, ' ' AS descr, n.item AS cod_item,
         coalesce(n.base_calculo_icms_diferencial, 0) AS base, coalesce(n.aliquota_icms_diferencial, 0) AS aliquota,
         CASE WHEN n.considera_difal = 'I' THEN coalesce(n.valor_icms_diferencial, 0) ELSE 0 END AS icms,
         CASE WHEN n.considera_difal = 'O' THEN coalesce(n.valor_icms_diferencial, 0) ELSE 0 END AS outros
  FROM entradas n
  WHERE n.gerar_registro_c197 = 1 AND n.diferencial_aliquota_icms > 0 AND n.codigo_difal IS NOT NULL
  UNION
  SELECT n.ordem, 'MS70000002', ' ', n.item, 0, 0, coalesce(n.valor_fundersul, 0), 0
  FROM saidas n
  WHERE n.valor_fundersul > 0
  /*PRESUMIDO-016(I)*/
  UNION
  SELECT n.ordem, n.codigo_difal, 'CRÉDITO PRESUMIDO', ' ', coalesce(sum(n.base_credito_presumido), 0),
         n.aliquota_credito_presumido, coalesce(sum(n.valor_credito_presumido), 0), 0
  FROM entradas n
  WHERE CAST(:gera_credito_presumido_c197 AS integer) = 1 AND n.aliquota_credito_presumido > 0
    AND n.valor_credito_presumido > 0 AND n.codigo_difal IS NOT NULL
  GROUP BY n.ordem, n.codigo_difal, n.aliquota_credito_presumido /*POR-ITEM-016(R) , n.id_item_nota POR-ITEM-016(R)*/
  UNION
  SELECT n.ordem, substr(n.cod_ajuste_credito_presumido, 1, 10), 'CRÉDITO PRESUMIDO', ' ',
         coalesce(sum(n.base_credito_presumido), 0), n.aliquota_credito_presumido, coalesce(sum(n.valor_credito_presumido), 0), 0
  FROM saidas n
  WHERE CAST(:gera_credito_presumido_c197 AS integer) = 1 AND n.aliquota_credito_presumido > 0
    AND n.valor_credito_presumido > 0 AND nullif(trim(n.cod_ajuste_credito_presumido), '') IS NOT NULL
  GROUP BY n.ordem, substr(n.cod_ajuste_credito_presumido, 1, 10), n.aliquota_credito_presumido
           /*POR-ITEM-016(R) , n.id_item_nota POR-ITEM-016(R)*/
  /*PRESUMIDO-016(F)*/
  /*AJUSTES-017(I)*/
  UNION
  SELECT n.ordem, substr(n.cod_ajuste_icms_desonerado, 1, 10), 'ICMS DESONERADO', ' ',
         coalesce(sum(n.base_desoneracao_icms), 0), n.aliq_desoneracao_icms, coalesce(sum(n.desoneracao_valor_icms), 0), 0
  FROM entradas n
  WHERE n.gerar_registro_c197 = 1 AND nullif(trim(n.cod_ajuste_icms_desonerado), '') IS NOT NULL
    AND n.aliq_desoneracao_icms > 0 AND n.desoneracao_valor_icms > 0
  GROUP BY n.ordem, substr(n.cod_ajuste_icms_desonerado, 1, 10), n.aliq_desoneracao_icms
  UNION
  SELECT n.ordem, substr(n.cod_ajuste_icms_desonerado, 1, 10), 'ICMS DESONERADO', ' ',
         coalesce(sum(n.base_desoneracao_icms), 0), n.aliquota_desoneracao_icms, coalesce(sum(n.valor_desoneracao_icms), 0), 0
  FROM saidas n
  WHERE n.gerar_registro_c197 = 1 AND nullif(trim(n.cod_ajuste_icms_desonerado), '') IS NOT NULL
    AND n.aliquota_desoneracao_icms > 0 AND n.valor_desoneracao_icms > 0
  GROUP BY n.ordem, substr(n.cod_ajuste_icms_desonerado, 1, 10), n.aliquota_desoneracao_icms
  UNION
  SELECT p.ordem, a.cod_ajuste, a.decricao, ' ', coalesce(sum(a.base_calculo_icms), 0), coalesce(sum(a.aliquota_icms), 0),
         coalesce(sum(a.valor_icms), 0), coalesce(sum(a.outros_valores), 0)
  FROM pais p
  JOIN torva_nfe.nota_fiscal_ajuste a ON a.id_nota_fiscal = p.id AND a.id_observacao_livro = p.observacao
  WHERE a.tipo_ajuste = 'PC'
  GROUP BY p.ordem, a.cod_ajuste, a.decricao
  /*AJUSTES-017(F)*/
  /*ENERGIA-018(I)*/
  UNION
  SELECT p.ordem, a.cod_ajuste, substr(a.decricao, 1, 247), a.codigo_produto, coalesce(sum(a.base_calculo_icms), 0),
         coalesce(sum(a.aliquota_icms), 0), coalesce(sum(a.valor_icms), 0), coalesce(sum(a.outros_valores), 0)
  FROM pais p
  JOIN torva_nfe.nota_fiscal_ajuste a ON a.id_nota_fiscal = p.id AND a.id_observacao_livro = p.observacao
  WHERE a.tipo_ajuste = 'EE'
  GROUP BY p.ordem, a.cod_ajuste, substr(a.decricao, 1, 247), a.codigo_produto
  /*ENERGIA-018(F)*/
)
SELECT 'C197' AS reg,
       a.cod_aj AS cod_aj,
       a.descr AS descr_compl_aj,
       a.cod_item AS cod_item,
       torva_fis.efd_valor(a.base) AS vl_bc_icms,
       torva_fis.efd_valor(coalesce(a.aliquota, 0)) AS aliq_icms,
       torva_fis.efd_valor(a.icms) AS vl_icms,
       torva_fis.efd_valor(a.outros) AS vl_outros,
       a.ordem AS ordem_pai
FROM ajustes a
ORDER BY a.ordem, a.cod_aj COLLATE "C", a.cod_item COLLATE "C", a.descr COLLATE "C", a.aliquota, a.base, a.icms
