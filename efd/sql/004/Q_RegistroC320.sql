-- C320: the consumer-sale items of the uncancelled invoices of a C300 line's series and day
-- whose number lies in its range, of a category writing C320 in the book, summed by CST, CFOP
-- and rate. Its id is the highest of its notes whose complementary text 0460 lists (003 and
-- 002), and 003 and 002 write that note's code. 002 sums the values unrounded.
WITH pais AS (
  SELECT p.*
  FROM unnest(CAST(:serie AS text[]), CAST(:data_emissao AS date[]), CAST(:doc_inicial AS bigint[]), CAST(:doc_final AS bigint[]))
       WITH ORDINALITY AS p(serie, data_emissao, doc_inicial, doc_final, ordem)
), lista AS (
  SELECT ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))) AS empresas
), itens AS (
  SELECT p.*, nf.id_nota_fiscal,
         torva_fis.efd_tem_texto(nf.inf_complementares) AND ca.efd_registro0460 = 1 AS observada, i.cst_icms, trunc(i.cfop) AS cfop, trunc(coalesce(i.aliquota_icms, 0), 2) AS aliquota,
         i.total_item, i.base_calculo_icms, i.valor_icms, i.aliquota_reducao
  FROM pais p
  CROSS JOIN lista l
  JOIN torva_nfe.nota_fiscal nf ON nf.codigo_empresa = ANY(l.empresas) AND nf.tipo_documento = 1
    AND nf.data_emissao = p.data_emissao AND nf.serie = p.serie AND nf.numero_documento BETWEEN p.doc_inicial AND p.doc_final
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  JOIN torva_nfe.item_nota i ON i.id_nota_fiscal = nf.id_nota_fiscal
  WHERE coalesce(nf.situacao, ' ') <> 'C' AND ca.efd_registroc320 = 1 AND ca.livro_fiscal = 1
    AND torva_fis.efd_cfop(i.cfop) LIKE '5%' AND i.total_item > 0
)
SELECT 'C320' AS reg, torva_fis.efd_cst(i.cst_icms) AS cst_icms, torva_fis.efd_cfop(i.cfop) AS cfop,
       torva_fis.efd_valor(i.aliquota) AS aliq_icms,
       /*VALOR-004(I)*/ torva_fis.efd_valor_arredondado(sum(round(i.total_item, 2))) /*VALOR-004(F)*/
       /*VALOR-002(R) torva_fis.efd_valor(sum(i.total_item)) VALOR-002(R)*/ AS vl_opr,
       torva_fis.efd_valor(sum(coalesce(i.base_calculo_icms, 0))) AS vl_bc_icms, torva_fis.efd_valor(sum(coalesce(i.valor_icms, 0))) AS vl_icms,
       torva_fis.efd_valor_arredondado(coalesce(sum(
         round(/*VALOR-004(I)*/ round(i.total_item, 2) /*VALOR-004(F)*/ /*VALOR-002(R) i.total_item VALOR-002(R)*/
               * i.aliquota_reducao / 100, 2)) FILTER (WHERE i.aliquota_reducao > 0), 0)) AS vl_red_bc,
       /*OBSERVACAO-004(I)*/ NULL /*OBSERVACAO-004(F)*/
       /*OBSERVACAO-003(R) torva_fis.efd_codigo_nota(max(i.id_nota_fiscal) FILTER (WHERE i.observada)) OBSERVACAO-003(R)*/
         AS cod_obs,
       max(i.id_nota_fiscal) FILTER (WHERE i.observada) AS id_nota_fiscal,
       i.serie, i.data_emissao, i.doc_inicial, i.doc_final, i.cst_icms AS cst, i.cfop AS cfop_grupo, i.aliquota AS aliquota_grupo,
       i.ordem AS ordem_pai
FROM itens i
GROUP BY i.ordem, i.serie, i.data_emissao, i.doc_inicial, i.doc_final, i.cst_icms, i.cfop, i.aliquota
ORDER BY i.ordem, i.cst_icms, i.cfop, i.aliquota
