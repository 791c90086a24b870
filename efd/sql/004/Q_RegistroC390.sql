-- C390: the consumer-sale items of a C350 invoice, of a category writing C390 in the book,
-- summed by CST, CFOP and rate: a complement's base without its reduction. 003 writes the
-- invoice's observation code (0460); 002 sums the values unrounded and the base as it is.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
), itens AS (
  SELECT d.ordem, nf.id_nota_fiscal,
         torva_fis.efd_tem_texto(nf.inf_complementares) AND ca.efd_registro0460 = 1 AS observada,
         i.cst_icms, trunc(i.cfop) AS cfop, trunc(coalesce(i.aliquota_icms, 0), 2) AS aliquota,
         /*VALOR-004(I)*/ round(i.total_item, 2) /*VALOR-004(F)*/ /*VALOR-002(R) i.total_item VALOR-002(R)*/ AS valor,
         coalesce(i.base_calculo_icms, 0) AS base, coalesce(i.valor_icms, 0) AS icms,
         CASE WHEN coalesce(i.aliquota_reducao, 0) <= 0 THEN 0
              /*VALOR-004(I)*/
              WHEN ca.nota_complemento = 1 AND nf.origem = 'A' THEN round(coalesce(i.base_calculo_icms, 0) * i.aliquota_reducao / 100, 2)
              WHEN coalesce(i.valor_unitario_pauta, 0) > 0 AND ca.nota_complemento = 0
                THEN round(coalesce(i.quantidade, 0) * i.valor_unitario_pauta * i.aliquota_reducao / 100, 2)
              /*VALOR-004(F)*/
              ELSE round(/*VALOR-004(I)*/ round(i.total_item, 2) /*VALOR-004(F)*/ /*VALOR-002(R) i.total_item VALOR-002(R)*/
                         * i.aliquota_reducao / 100, 2) END AS reducao,
         /*VALOR-004(I)*/ coalesce(ca.nota_complemento, 0) <> 0 AND nf.origem = 'A' /*VALOR-004(F)*/
         /*VALOR-002(R) false VALOR-002(R)*/ AS reduz_base
  FROM docs d
  JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 1
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  JOIN torva_nfe.item_nota i ON i.id_nota_fiscal = nf.id_nota_fiscal
  WHERE coalesce(nf.situacao, ' ') <> 'C' AND ca.efd_registroc390 = 1 AND ca.livro_fiscal = 1
    AND torva_fis.efd_cfop(i.cfop) LIKE '5%' AND i.total_item > 0
)
SELECT 'C390' AS reg, torva_fis.efd_cst(i.cst_icms) AS cst_icms, torva_fis.efd_cfop(i.cfop) AS cfop,
       torva_fis.efd_valor(i.aliquota) AS aliq_icms,
       /*VALOR-004(I)*/ torva_fis.efd_valor_arredondado(sum(i.valor)) /*VALOR-004(F)*/
       /*VALOR-002(R) torva_fis.efd_valor(sum(i.valor)) VALOR-002(R)*/ AS vl_opr,
       torva_fis.efd_valor(sum(i.base - CASE WHEN i.reduz_base THEN i.reducao ELSE 0 END)) AS vl_bc_icms,
       torva_fis.efd_valor(sum(i.icms)) AS vl_icms, torva_fis.efd_valor_arredondado(sum(i.reducao)) AS vl_red_bc,
       /*OBSERVACAO-004(I)*/ NULL /*OBSERVACAO-004(F)*/
       /*OBSERVACAO-003(R) CASE WHEN bool_or(i.observada) THEN torva_fis.efd_codigo_nota(max(i.id_nota_fiscal)) END OBSERVACAO-003(R)*/
         AS cod_obs,
       CASE WHEN bool_or(i.observada) THEN max(i.id_nota_fiscal) END AS id_nota_fiscal, i.ordem AS ordem_pai
FROM itens i
GROUP BY i.ordem, i.cst_icms, i.cfop, i.aliquota
ORDER BY i.ordem, i.cst_icms, i.cfop, i.aliquota
