-- K200: the stock on the period end of every material stocked in a warehouse of the
-- layout's company group whose EFD item type is '00' to '06' or '10', read from the stock function
-- (its weight column). A type-'P' material is written by its principal product, else by "M" and
-- the material code; a third-party warehouse names its related entity. Summed per item, kind of
-- stock, participant, material and unit; only sums above 0. Ordered by item and kind of stock
-- (015: by item, then participant). 010 counts the quantity of a material not measured in 'KG'.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
saldos AS (
  SELECT coalesce(p.codigo_produto, 'M' || m.codigo_material) AS cod_item,
         coalesce(a.terceiros, 0) AS ind_est,
         CASE WHEN coalesce(a.terceiros, 0) = 0 THEN 0 ELSE a.id_entidade_relacionada END AS id_entidade,
         m.codigo_material,
         coalesce(p.codigo_unidade_medida, m.codigo_unidade_medida) AS codigo_unidade_medida,
         CASE WHEN p.codigo_produto IS NULL THEN 'M' ELSE 'P' END AS tipo_material,
         /*PESO-018(I)*/s.peso/*PESO-018(F)*/
         /*PESO-010(R) CASE WHEN m.codigo_unidade_medida = 'KG' THEN s.peso ELSE s.quantidade END PESO-010(R)*/ AS peso
  FROM torva_mat.estoque es
  JOIN torva_mat.almoxarifado a ON a.codigo_almoxarifado = es.codigo_almoxarifado
  JOIN grupo g ON g.codigo_empresa = a.codigo_empresa
  JOIN torva_mat.material m ON m.codigo_material = es.codigo_material
  JOIN torva_fis.tipo_item_efd t ON t.id_tipo_item_efd = m.id_tipo_item_efd
   AND t.codigo_tipo_efd IN ('00', '01', '02', '03', '04', '05', '06', '10')
  LEFT JOIN LATERAL (SELECT p.codigo_produto, p.codigo_unidade_medida
                     FROM torva_ven.produto p
                     WHERE m.tipo_material = 'P' AND p.codigo_material = m.codigo_material
                       AND coalesce(p.principal, 1) = 1
                     ORDER BY p.principal DESC NULLS LAST, p.sequencial_produto
                     LIMIT 1) p ON true
  -- the balance on the period end per stock row: the month row before the period's month and
  -- that month's postings, each through an index, not the whole ledger (a zero balance adds
  -- nothing to its sum, which must be above 0)
  CROSS JOIN LATERAL pkg_saldo_estoque.saldo_na_data(es.codigo_almoxarifado, es.codigo_material, CAST(:data_final AS date)) s
)
SELECT 'K200' AS reg,
       torva_fis.efd_data(CAST(:data_final AS date)) AS dt_est,
       substr(s.cod_item, 1, 60) AS cod_item,
       torva_fis.efd_quantidade(sum(s.peso), 3) AS qtd,
       s.ind_est,
       CASE WHEN s.ind_est = 0 THEN ' ' ELSE substr(s.id_entidade::text, 1, 60) END AS cod_part,
       s.id_entidade, s.codigo_material, s.codigo_unidade_medida, s.tipo_material
FROM saldos s
GROUP BY s.cod_item, s.ind_est, s.id_entidade, s.codigo_material, s.codigo_unidade_medida, s.tipo_material
HAVING sum(s.peso) > 0
ORDER BY s.cod_item COLLATE "C", /*ORDEM-018(I)*/ s.ind_est, s.id_entidade /*ORDEM-018(F)*/
         /*ORDEM-015(R) s.id_entidade, s.ind_est ORDEM-015(R)*/
