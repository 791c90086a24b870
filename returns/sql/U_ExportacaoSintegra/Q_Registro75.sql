-- Type 75: one row per product code of the period's flagged outputs and inputs and, once the
-- inventory had a row, of the products in stock at the base date; the greatest NCM, description,
-- unit and rates, the summed ST base. Ordered by the code's digits as a number, then the code.
-- An item is named as in type 54: its product's code, a material without product "M" and the
-- material's code, so each material has a line of its own.
WITH fontes AS (
  SELECT coalesce(s.codigo_produto, 'M' || s.codigo_material::text) AS codigo_produto,
         CASE WHEN m.tipo_material = 'M' THEN m.nome ELSE coalesce(p.descricao_faturamento, s.descricao) END
           AS descricao,
         max(s.ncm) AS ncm, max(s.unidade_medida) AS unidade, coalesce(s.aliquota_ipi, 0) AS aliquota_ipi,
         coalesce(s.aliquota_icms, 0) AS aliquota_icms, coalesce(s.aliquota_reducao_icms, 0) AS reducao,
         0 AS base_st
    FROM torva_fis.v_nota_saida_icms s
    LEFT JOIN torva_ven.produto p ON p.codigo_produto = s.codigo_produto
    LEFT JOIN torva_mat.material m ON m.codigo_material = coalesce(s.codigo_material, p.codigo_material)
   WHERE s.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND s.data_emissao BETWEEN :data_inicial AND :data_final
     AND coalesce(s.situacao_nfe, ' ') NOT IN ('C', 'G')
     AND (coalesce(CAST(:uf AS text), '') = '' OR s.uf = CAST(:uf AS text))
     AND CAST(:saida AS text) = 'S'
     AND s.registro_75 = 1
     AND s.tipo_registro_75 = 'I'
   GROUP BY 1, 2, 5, 6, 7
  UNION ALL
  SELECT coalesce(n.codigo_produto, 'M' || n.codigo_material::text), n.descricao, max(n.ncm), max(n.unidade_medida), coalesce(n.aliquota_ipi, 0),
         coalesce(n.aliquota_icms, 0), coalesce(n.aliquota_reducao_icms, 0), sum(coalesce(n.base_calculo_icms_st, 0))
    FROM torva_fis.v_nota_entrada_icms n
   WHERE n.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
     AND coalesce(n.situacao_nfe, ' ') NOT IN ('C', 'G')
     AND (coalesce(CAST(:uf AS text), '') = '' OR n.uf = CAST(:uf AS text))
     AND CAST(:entrada AS text) = 'S'
     AND n.registro_75 = 1
     AND n.tipo_registro_75 IN ('I', 'L', 'E', 'A')
     AND (CAST(:registro_88_grf AS integer) = 0 OR n.registro_88_grf = 1)
   GROUP BY 1, n.descricao, 5, 6, 7
  UNION ALL
  SELECT p.codigo_produto, p.descricao, cf.codigo_ncm, p.codigo_unidade_medida, 0, 0, 0, 0
    FROM torva_ven.produto p
    JOIN torva_mat.material m ON m.codigo_material = p.codigo_material
    LEFT JOIN torva_fis.classificacao_fiscal cf ON cf.id_classificacao_fiscal = m.id_classificacao_fiscal
   WHERE CAST(:registro_74 AS text) = 'S'
     AND EXISTS (SELECT 1
                   FROM unnest(CAST(:grupo AS bigint[])) AS g(codigo_empresa)
                   JOIN torva_ven.parametros pa ON pa.codigo_empresa = g.codigo_empresa
                  WHERE torva_mat.estoque_atual(m.codigo_material, CAST(:data_base AS timestamp), g.codigo_empresa) > 0)
)
SELECT codigo_produto, max(ncm) AS ncm, max(descricao) AS descricao, max(unidade) AS unidade,
       max(aliquota_ipi) AS aliquota_ipi, max(aliquota_icms) AS aliquota_icms, max(reducao) AS reducao,
       sum(base_st) AS base_st
  FROM (SELECT DISTINCT * FROM fontes) f
 GROUP BY codigo_produto
 ORDER BY CAST(nullif(torva.so_numero(codigo_produto), '') AS numeric) NULLS FIRST, codigo_produto
