-- C321: the items of a C320 line (its series, day, range, CST, CFOP and rate), of a category
-- writing C321 in the book, summed by item code and unit. Item codes as 0200 writes them (004:
-- by the material's type; 003 and 002: 'P'); 002 sums the values unrounded.
WITH pais AS (
  SELECT p.*
  FROM unnest(CAST(:serie AS text[]), CAST(:data_emissao AS date[]), CAST(:doc_inicial AS bigint[]), CAST(:doc_final AS bigint[]),
              CAST(:cst AS integer[]), CAST(:cfop_grupo AS numeric[]), CAST(:aliquota_grupo AS numeric[]))
       WITH ORDINALITY AS p(serie, data_emissao, doc_inicial, doc_final, cst, cfop, aliquota, ordem)
), lista AS (
  SELECT ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))) AS empresas
), itens AS (
  SELECT p.ordem, i.*,
         /*CODIGO-004(I)*/
         torva_fis.efd_item_saida('A', coalesce(mp.tipo_material, mi.tipo_material), i.codigo_produto,
                                  coalesce(mp.codigo_material, mi.codigo_material), pr.codigo_produto, i.id_item_nota)
         /*CODIGO-004(F)*/
         /*CODIGO-003(R) torva_fis.efd_item_p(pr.codigo_produto, i.codigo_produto, i.id_item_nota) CODIGO-003(R)*/ AS cod_item
  FROM pais p
  CROSS JOIN lista l
  JOIN torva_nfe.nota_fiscal nf ON nf.codigo_empresa = ANY(l.empresas) AND nf.tipo_documento = 1
    AND nf.data_emissao = p.data_emissao AND nf.serie = p.serie AND nf.numero_documento BETWEEN p.doc_inicial AND p.doc_final
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  JOIN torva_nfe.item_nota i ON i.id_nota_fiscal = nf.id_nota_fiscal
    AND i.cst_icms IS NOT DISTINCT FROM p.cst AND trunc(i.cfop) = p.cfop AND trunc(coalesce(i.aliquota_icms, 0), 2) = p.aliquota
  LEFT JOIN torva_ven.produto pr ON pr.codigo_produto = i.codigo_produto
  LEFT JOIN torva_mat.material mp ON mp.codigo_material = pr.codigo_material
  LEFT JOIN torva_mat.material mi ON mi.codigo_material = i.codigo_material
  WHERE coalesce(nf.situacao, ' ') <> 'C' AND ca.efd_registroc321 = 1 AND ca.livro_fiscal = 1
    AND torva_fis.efd_cfop(i.cfop) LIKE '5%' AND i.total_item > 0
)
SELECT 'C321' AS reg, i.cod_item, torva_fis.efd_valor(sum(coalesce(i.quantidade, 0)), 3) AS qtd, trim(i.unidade_medida) AS unid,
       /*VALOR-004(I)*/ torva_fis.efd_valor_arredondado(sum(round(i.total_item, 2))) /*VALOR-004(F)*/
       /*VALOR-002(R) torva_fis.efd_valor(sum(i.total_item)) VALOR-002(R)*/ AS vl_item,
       torva_fis.efd_valor(sum(coalesce(i.valor_desconto, 0))) AS vl_desc, torva_fis.efd_valor(sum(coalesce(i.base_calculo_icms, 0))) AS vl_bc_icms,
       torva_fis.efd_valor(sum(coalesce(i.valor_icms, 0))) AS vl_icms, torva_fis.efd_valor(sum(coalesce(i.valor_pis, 0))) AS vl_pis,
       torva_fis.efd_valor(sum(coalesce(i.valor_cofins, 0))) AS vl_cofins, i.ordem AS ordem_pai
FROM itens i
GROUP BY i.ordem, i.cod_item, trim(i.unidade_medida)
ORDER BY i.ordem, i.cod_item, trim(i.unidade_medida)
