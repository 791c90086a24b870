-- The source of a snapshot regeneration: the inventory items per item, warehouse (when it has a
-- related entity), ownership and participant. From stock ('N': products of type-'P' materials
-- and type-'M' materials of the registration group's warehouses, valued by the basis) or the
-- stored snapshot of the company, period and base date ('S'). Each warehouse's stock is its
-- own row before the grouping (two own warehouses holding the same quantity both count). Only
-- groups whose quantity is above 0. 013 carries the warehouse of every row, own ones included, so
-- an item has a row per warehouse; 012 groups by the item alone, its warehouses summed, with no
-- ownership, participant or warehouse. 007 takes every situation and truncates the item value.
/*PRG# 8819*/
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
estoque AS (
  SELECT m.codigo_material, m.tipo_material, m.nome, m.codigo_unidade_medida, m.custo_mercado,
         a.codigo_almoxarifado, a.codigo_empresa AS empresa_almoxarifado,
         /*ALMOXARIFADO-018(I)*/ CASE WHEN a.id_entidade_relacionada <> 0 THEN a.codigo_almoxarifado END /*ALMOXARIFADO-018(F)*/
         /*ALMOXARIFADO-013(R) a.codigo_almoxarifado ALMOXARIFADO-013(R)*/ AS almoxarifado_terceiro,
         coalesce(a.terceiros, 0) AS ind_prop,
         CASE WHEN a.id_entidade_relacionada <> 0 THEN a.id_entidade_relacionada::text END AS cod_part,
         q.quantidade
  FROM torva_mat.estoque s
  JOIN torva_mat.material m ON m.codigo_material = s.codigo_material
  JOIN torva_mat.familia f ON f.codigo_familia = m.codigo_familia AND f.imprime_inventario = 1
  JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = s.codigo_almoxarifado
  -- the stock on the base date per warehouse row: the month row before the date's month and that
  -- month's postings, each through an index, not every posting the ledger ever had
  CROSS JOIN LATERAL pkg_saldo_estoque.saldo_na_data(a.codigo_almoxarifado, m.codigo_material, CAST(:data_base AS date)) q
  WHERE CAST(:ultimo_processamento AS text) = 'N'
    AND a.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND coalesce(m.aplicacao_direta, 0) <> 1
    /*SITUACAO-018(I)*/AND m.situacao IS NOT NULL AND m.situacao <> CAST(:situacao AS text)/*SITUACAO-018(F)*/
    AND m.tipo_material IN ('P', 'M')
),
fonte AS (
  SELECT p.codigo_produto AS cod_item, p.descricao, e.codigo_unidade_medida AS unid, e.quantidade,
         /*CUSTO-018(I)*/round(coalesce(CASE CAST(:custo AS integer)
                          WHEN 0 THEN pkg_custo_produto.custo_produto(p.sequencial_produto, CAST(:data_base AS date), e.codigo_almoxarifado)
                          WHEN 1 THEN torva_mat.custo_medio(e.codigo_material, CAST(:data_base AS date), e.empresa_almoxarifado)
                          WHEN 2 THEN pkg_ajuste_preco_item.preco_calculado_data(CAST(:sequencial_tabela_preco AS bigint),
                                                                                  p.sequencial_produto, CAST(:data_base AS date))
                          ELSE torva_mat.f_valor_ultima_entrada(e.codigo_material, CAST(:data_base AS date))
                        END, 0), 2)/*CUSTO-018(F)*/
         /*CUSTO-006(R) round(coalesce(pkg_custo_produto.custo_produto(p.sequencial_produto, CAST(::data_base AS date),
                                                        e.codigo_almoxarifado), 0), 6) CUSTO-006(R)*/ AS vl_unit,
         NULL::numeric AS vl_item, e.almoxarifado_terceiro, e.ind_prop, e.cod_part
  FROM estoque e
  JOIN torva_ven.produto p ON p.codigo_material = e.codigo_material AND p.principal = 1
  WHERE e.tipo_material = 'P'
  UNION ALL
  SELECT 'M' || e.codigo_material::text, e.nome, e.codigo_unidade_medida, e.quantidade,
         round(coalesce(nullif(torva_mat.custo_medio(e.codigo_material, CAST(:data_base AS date), e.empresa_almoxarifado), 0),
                        e.custo_mercado, 0), 6),
         NULL::numeric, e.almoxarifado_terceiro, e.ind_prop, e.cod_part
  FROM estoque e
  WHERE e.tipo_material = 'M'
  UNION ALL
  SELECT i.cod_item, i.descricao, i.unid, i.qtd, i.vl_unit, i.vl_item, nullif(trim(i.codigo_almoxarifado), ''),
         coalesce(i.ind_prop, 0), nullif(trim(i.cod_part), '')
  FROM torva_fis.inventario_efd i
  WHERE CAST(:ultimo_processamento AS text) = 'S'
    AND i.empresa = CAST(:empresa AS text)
    AND i.data_inicial = CAST(:data_inicial AS date) AND i.data_final = CAST(:data_final AS date)
    AND i.data_base = CAST(:data_base AS date)
),
itens AS (
  SELECT cod_item, left(descricao, 200) AS descricao, trim(unid) AS unid/*PROPRIEDADE-018(I)*/, almoxarifado_terceiro, ind_prop, cod_part/*PROPRIEDADE-018(F)*/,
         sum(coalesce(quantidade, 0)) AS quantidade,
         trunc(max(coalesce(vl_unit, 0)), 6) AS vl_unit,
         sum(vl_item) AS vl_item_gravado
  FROM fonte
  GROUP BY cod_item, left(descricao, 200), trim(unid)/*PROPRIEDADE-018(I)*/, almoxarifado_terceiro, ind_prop, cod_part/*PROPRIEDADE-018(F)*/
  HAVING sum(coalesce(quantidade, 0)) > 0
)
SELECT 'H010' AS reg, i.cod_item, i.descricao, i.unid,
       trunc(i.quantidade, 3) AS qtd, i.vl_unit,
       CASE WHEN CAST(:ultimo_processamento AS text) = 'S' AND i.vl_item_gravado IS NOT NULL THEN i.vl_item_gravado
            ELSE /*VALOR-018(I)*/round/*VALOR-018(F)*//*VALOR-007(R) trunc VALOR-007(R)*/(i.quantidade * i.vl_unit, 2) END AS vl_item,
       i.quantidade/*PROPRIEDADE-018(I)*/, i.ind_prop, i.cod_part, i.almoxarifado_terceiro AS codigo_almoxarifado/*PROPRIEDADE-018(F)*/
FROM itens i
ORDER BY i.cod_item COLLATE "C"/*PROPRIEDADE-018(I)*/, i.ind_prop, i.cod_part COLLATE "C" NULLS FIRST,
         i.almoxarifado_terceiro COLLATE "C" NULLS FIRST/*PROPRIEDADE-018(F)*/
