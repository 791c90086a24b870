-- H005/H010: the inventory at the base date, per item, ownership and participant. From stock
-- (ultimo_processamento 'N': the listed products of type-'P' materials and the type-'M'
-- materials held in the registration group's warehouses, valued by the chosen basis) or from the
-- stored snapshot of the company, period and base date ('S'). Each warehouse keeps its own row
-- before the grouping, so two warehouses holding the same quantity both count. Only items whose
-- summed quantity is above 0. Every row also carries the inventory total (vl_inv, valor_total)
-- and the base date (dt_inv) for H005. COD_CTA is the chosen account's classification, the code
-- 0500 declares it by, as every other account of the file; "246" when none is chosen. 009 writes
-- a stored snapshot as the company's own stock, 008 the stock too.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
estoque AS (
  SELECT m.codigo_material, m.tipo_material, m.nome, m.codigo_unidade_medida, m.custo_mercado,
         a.codigo_almoxarifado, a.codigo_empresa AS empresa_almoxarifado,
         /*TERCEIROS-018(I)*/coalesce(a.terceiros, 0) AS ind_prop,
         CASE WHEN a.id_entidade_relacionada <> 0 THEN a.id_entidade_relacionada::text END AS cod_part,/*TERCEIROS-018(F)*/
         /*TERCEIROS-008(R) 0 AS ind_prop, CAST(NULL AS text) AS cod_part, TERCEIROS-008(R)*/
         q.quantidade
  FROM torva_mat.estoque s
  JOIN torva_mat.material m ON m.codigo_material = s.codigo_material
  JOIN torva_mat.familia f ON f.codigo_familia = m.codigo_familia AND f.imprime_inventario = 1
  JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = s.codigo_almoxarifado
  -- the stock on the base date per warehouse row: the month row before the date's month and that
  -- month's postings, each through an index, not every posting the ledger ever had
  CROSS JOIN LATERAL pkg_saldo_estoque.saldo_na_data(a.codigo_almoxarifado, m.codigo_material, CAST(:h_data_base AS date)) q
  WHERE CAST(:h_ultimo_processamento AS text) = 'N'
    AND a.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND coalesce(m.aplicacao_direta, 0) <> 1
    /*SITUACAO-018(I)*/AND m.situacao IS NOT NULL AND m.situacao <> CAST(:h_situacao AS text)/*SITUACAO-018(F)*/
    AND m.tipo_material IN ('P', 'M')
),
fonte AS (
  SELECT p.codigo_produto AS cod_item, p.descricao, e.codigo_unidade_medida AS unid, 'P' AS tipo_material,
         e.codigo_material, e.quantidade,
         /*CUSTO-018(I)*/round(coalesce(CASE CAST(:h_custo AS integer)
                          WHEN 0 THEN pkg_custo_produto.custo_produto(p.sequencial_produto, CAST(:h_data_base AS date), e.codigo_almoxarifado)
                          WHEN 1 THEN torva_mat.custo_medio(e.codigo_material, CAST(:h_data_base AS date), e.empresa_almoxarifado)
                          WHEN 2 THEN pkg_ajuste_preco_item.preco_calculado_data(CAST(:h_sequencial_tabela_preco AS bigint),
                                                                                  p.sequencial_produto, CAST(:h_data_base AS date))
                          ELSE torva_mat.f_valor_ultima_entrada(e.codigo_material, CAST(:h_data_base AS date))
                        END, 0), 2)/*CUSTO-018(F)*/
         /*CUSTO-006(R) round(coalesce(pkg_custo_produto.custo_produto(p.sequencial_produto, CAST(::h_data_base AS date),
                                                        e.codigo_almoxarifado), 0), 6) CUSTO-006(R)*/ AS vl_unit,
         NULL::numeric AS vl_item, e.ind_prop, e.cod_part
  FROM estoque e
  JOIN torva_ven.produto p ON p.codigo_material = e.codigo_material AND p.principal = 1
  WHERE e.tipo_material = 'P'
  UNION ALL
  SELECT 'M' || e.codigo_material::text, e.nome, e.codigo_unidade_medida, 'M', e.codigo_material, e.quantidade,
         round(coalesce(nullif(torva_mat.custo_medio(e.codigo_material, CAST(:h_data_base AS date), e.empresa_almoxarifado), 0),
                        e.custo_mercado, 0), 6),
         NULL::numeric, e.ind_prop, e.cod_part
  FROM estoque e
  WHERE e.tipo_material = 'M'
  UNION ALL
  SELECT i.cod_item, i.descricao, i.unid,
         CASE WHEN i.cod_item LIKE 'M%' THEN 'M' ELSE 'P' END,
         CASE WHEN i.cod_item LIKE 'M%' AND substr(i.cod_item, 2) ~ '^[0-9]+$' THEN substr(i.cod_item, 2)::bigint END,
         i.qtd, i.vl_unit, i.vl_item,
         /*PROPRIEDADE-018(I)*/coalesce(i.ind_prop, 0),
         CASE WHEN trim(i.cod_part) ~ '^[0-9]+$' AND trim(i.cod_part)::numeric > 0 THEN trim(i.cod_part) END/*PROPRIEDADE-018(F)*/
         /*PROPRIEDADE-009(R) 0, NULL PROPRIEDADE-009(R)*/
  FROM torva_fis.inventario_efd i
  WHERE CAST(:h_ultimo_processamento AS text) = 'S'
    AND i.empresa = CAST(:h_empresa AS text)
    AND i.data_inicial = CAST(:data_inicial AS date) AND i.data_final = CAST(:data_final AS date)
    AND i.data_base = CAST(:h_data_base AS date)
),
itens AS (
  SELECT cod_item, descricao, trim(unid) AS unid, tipo_material, codigo_material, ind_prop, cod_part,
         sum(coalesce(quantidade, 0)) AS quantidade,
         trunc(max(coalesce(vl_unit, 0)), 6) AS vl_unit,
         sum(vl_item) AS vl_item_gravado
  FROM fonte
  GROUP BY cod_item, descricao, trim(unid), tipo_material, codigo_material, ind_prop, cod_part
  HAVING sum(coalesce(quantidade, 0)) > 0
),
valores AS (
  SELECT i.*,
         CASE WHEN CAST(:h_ultimo_processamento AS text) = 'S' AND i.vl_item_gravado IS NOT NULL THEN i.vl_item_gravado
              ELSE trunc(i.quantidade * i.vl_unit, 2) END AS valor_item
  FROM itens i
)
SELECT 'H010' AS reg,
       v.cod_item,
       v.unid,
       torva_fis.efd_valor(v.quantidade, 3) AS qtd,
       torva_fis.efd_valor(v.vl_unit, 6) AS vl_unit,
       torva_fis.efd_valor(v.valor_item, 2) AS vl_item,
       v.ind_prop::text AS ind_prop,
       v.cod_part,
       NULL::text AS txt_compl,
       /*CONTA-018(I)*/coalesce((SELECT nullif(trim(c.classificacao), '') FROM torva_fis.conta_contabil c
                 WHERE c.codigo_conta_contabil = CAST(:h_codigo_conta_contabil AS bigint)), /*CONTA-018(F)*/'246'/*CONTA-018(I)*/)/*CONTA-018(F)*/ AS cod_cta,
       torva_fis.efd_valor(v.valor_item, 2) AS vl_item_ir,
       v.valor_item,
       v.quantidade,
       v.descricao,
       v.tipo_material,
       v.codigo_material::text AS codigo_material,
       torva_fis.efd_valor(sum(v.valor_item) OVER (), 2) AS vl_inv,
       torva_fis.efd_data(CAST(:h_data_base AS date)) AS dt_inv,
       sum(v.valor_item) OVER () AS valor_total
FROM valores v
ORDER BY v.cod_item COLLATE "C", v.ind_prop, v.cod_part COLLATE "C" NULLS FIRST
