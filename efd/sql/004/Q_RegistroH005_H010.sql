-- H010: the inventory of the launcher's company at the base date, per item, description and unit.
-- From stock ('N'): the products of its warehouses' materials (004: of type 'P', by their
-- principal product) and the materials themselves (004: of type 'M'; 003: those without a
-- principal product, which enter as it), of families printed in the inventory and not of direct
-- application, each warehouse's stock a row of its own; or the stored snapshot of the company,
-- period and base date ('S'). Only items of positive quantity; with the item selection of 002 only
-- the chosen codes. COD_CTA is the ledger account of the company's assessment of the period (the
-- account 0500 declares), "246" when it has none. Every row carries the total of the values written (VL_INV), the base date
-- (DT_INV) and, unwritten, the numbers the rebuild stores.
WITH estoque AS (
  SELECT m.codigo_material, m.tipo_material, m.nome, m.codigo_unidade_medida, m.custo_mercado,
         a.codigo_almoxarifado, a.codigo_empresa AS empresa_almoxarifado,
         q.quantidade
  FROM torva_mat.estoque s
  JOIN torva_mat.material m ON m.codigo_material = s.codigo_material
  JOIN torva_mat.familia f ON f.codigo_familia = m.codigo_familia AND f.imprime_inventario = 1
  JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = s.codigo_almoxarifado
  -- the stock on the base date per warehouse row: the month row before the date's month and that
  -- month's postings, each through an index, not every posting the ledger ever had
  CROSS JOIN LATERAL pkg_saldo_estoque.saldo_na_data(a.codigo_almoxarifado, m.codigo_material, CAST(:data_base AS date)) q
  WHERE CAST(:ultimo_processamento AS text) = 'N'
    AND a.codigo_empresa = CAST(:codigo_empresa AS integer)
    AND m.aplicacao_direta <> 1
),
fonte AS (
  SELECT /*CODIGO-004(I)*/ p.codigo_produto /*CODIGO-004(F)*/ /*CODIGO-003(R) 'P' || p.codigo_produto CODIGO-003(R)*/ AS cod_item,
         p.descricao, e.codigo_unidade_medida AS unid, e.quantidade,
         round(coalesce(pkg_custo_produto.custo_produto(p.sequencial_produto, CAST(:data_base AS date), e.codigo_almoxarifado), 0), 6)
           AS vl_unit,
         NULL::numeric AS vl_item
  FROM estoque e
  JOIN torva_ven.produto p ON p.codigo_material = e.codigo_material AND p.principal = 1
  /*CODIGO-004(I)*/ WHERE e.tipo_material = 'P' /*CODIGO-004(F)*/
  UNION ALL
  SELECT 'M' || e.codigo_material::text, e.nome, e.codigo_unidade_medida, e.quantidade,
         round(coalesce(nullif(torva_mat.custo_medio(e.codigo_material, CAST(:data_base AS date), e.empresa_almoxarifado), 0),
                        e.custo_mercado, 0), 6),
         NULL::numeric
  FROM estoque e
  /*CODIGO-004(I)*/
  WHERE e.tipo_material = 'M'
  /*CODIGO-004(F)*/
  /*CODIGO-003(R)
  WHERE NOT EXISTS (SELECT 1 FROM torva_ven.produto p WHERE p.codigo_material = e.codigo_material AND p.principal = 1)
  CODIGO-003(R)*/
  /*SNAPSHOT-003(I)*/
  UNION ALL
  SELECT i.cod_item, i.descricao, i.unid, i.qtd, i.vl_unit, i.vl_item
  FROM torva_fis.inventario_efd i
  WHERE CAST(:ultimo_processamento AS text) = 'S'
    AND i.empresa = CAST(:empresa AS text)
    AND i.data_inicial = CAST(:data_inicial AS date) AND i.data_final = CAST(:data_final AS date)
    AND i.data_base = CAST(:data_base AS date)
  /*SNAPSHOT-003(F)*/
),
itens AS (
  SELECT cod_item, left(descricao, 200) AS descricao, trim(unid) AS unid,
         sum(coalesce(quantidade, 0)) AS quantidade,
         trunc(max(coalesce(vl_unit, 0)), 6) AS vl_unit,
         sum(vl_item) AS vl_item_gravado
  FROM fonte
  WHERE CAST(:filtra_selecao AS integer) = 0 OR cod_item = ANY(CAST(:selecionados AS text[]))
  GROUP BY cod_item, left(descricao, 200), trim(unid)
  HAVING sum(coalesce(quantidade, 0)) > 0
),
valores AS (
  SELECT i.*,
         round(CASE WHEN CAST(:ultimo_processamento AS text) = 'S' AND i.vl_item_gravado IS NOT NULL THEN i.vl_item_gravado
                    ELSE trunc(i.quantidade * i.vl_unit, 2) END, 2) AS valor_item
  FROM itens i
)
SELECT 'H010' AS reg, v.cod_item, v.unid,
       torva_fis.efd_valor(v.quantidade, 3) AS qtd,
       torva_fis.efd_valor(v.vl_unit, 6) AS vl_unit,
       torva_fis.efd_valor(v.valor_item) AS vl_item,
       '0' AS ind_prop, NULL::text AS cod_part, NULL::text AS txt_compl,
       coalesce((SELECT c.classificacao
                 FROM torva_fis.apuracao_icms a
                 JOIN torva_fis.conta_contabil c ON c.codigo_conta_contabil = a.codigo_conta_contabil
                 WHERE a.id_apuracao_icms = torva_fis.efd_apuracao_periodo(CAST(:codigo_empresa AS integer),
                                                                           CAST(:data_inicial AS date), CAST(:data_final AS date))
                   AND nullif(trim(c.classificacao), '') IS NOT NULL), '246') AS cod_cta,
       v.descricao, v.valor_item, v.quantidade, v.vl_unit AS valor_unitario,
       torva_fis.efd_valor(sum(v.valor_item) OVER ()) AS vl_inv,
       torva_fis.efd_data(CAST(:data_base AS date)) AS dt_inv,
       sum(v.valor_item) OVER () AS valor_total,
       CAST(:seleciona AS integer) AS seleciona
FROM valores v
ORDER BY v.cod_item COLLATE "C", v.descricao, v.unid
