-- C490: the items of a reduction's uncancelled documents (exits of a category writing C400 in
-- the book, of its printer's series and day) summed by CST, CFOP and rate: a complement's base
-- without its reduction.
WITH pais AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_reducao_z AS bigint[])) WITH ORDINALITY AS p(id, ordem)
), itens AS (
  SELECT p.ordem, i.cst_icms, trunc(i.cfop) AS cfop, trunc(coalesce(i.aliquota_icms, 0), 2) AS aliquota,
         round(round(coalesce(i.total_item, 0) + coalesce(i.valor_frete, 0) + coalesce(i.valor_seguro, 0) + coalesce(i.valor_icms_st, 0)
                     + coalesce(i.valor_ipi_item, 0) + coalesce(i.despesas_acessorias, 0), 2) - coalesce(i.valor_desconto, 0), 2) AS operacao,
         coalesce(i.base_calculo_icms, 0)
           - CASE WHEN coalesce(ca.nota_complemento, 0) <> 0 AND nf.origem = 'A' AND coalesce(i.aliquota_reducao, 0) > 0
                  THEN CASE WHEN ca.nota_complemento = 1 THEN round(coalesce(i.base_calculo_icms, 0) * i.aliquota_reducao / 100, 2)
                            ELSE round(round(coalesce(i.total_item, 0), 2) * i.aliquota_reducao / 100, 2) END
                  ELSE 0 END AS base,
         coalesce(i.valor_icms, 0) AS icms
  FROM pais p
  JOIN torva_fis.reducao_z z ON z.id_reducao_z = p.id
  JOIN torva_fin.pdv pv ON pv.sequencial_pdv = z.sequencial_pdv
  JOIN torva_mat.nota_saida ns ON ns.serie = pv.serie_nota AND ns.data_emissao = z.data
  JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal AND nf.tipo_documento = 1
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  JOIN torva_nfe.item_nota i ON i.id_nota_fiscal = nf.id_nota_fiscal
  WHERE ca.efd_registroc400 = 1 AND ca.livro_fiscal = 1
    AND torva_fis.efd_situacao_nota(nf.situacao, nf.emitente, nf.finalidade_emissao) NOT IN ('02', '03', '04', '05')
)
SELECT 'C490' AS reg, torva_fis.efd_cst(i.cst_icms) AS cst_icms, torva_fis.efd_cfop(i.cfop) AS cfop,
       torva_fis.efd_valor(i.aliquota) AS aliq_icms, torva_fis.efd_valor_arredondado(sum(i.operacao)) AS vl_opr,
       torva_fis.efd_valor(sum(i.base)) AS vl_bc_icms, torva_fis.efd_valor(sum(i.icms)) AS vl_icms, NULL AS cod_obs,
       i.ordem AS ordem_pai
FROM itens i
GROUP BY i.ordem, i.cst_icms, i.cfop, i.aliquota
ORDER BY i.ordem, i.cst_icms, i.cfop, i.aliquota
