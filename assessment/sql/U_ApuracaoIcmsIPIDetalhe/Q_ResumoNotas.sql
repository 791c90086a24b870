-- The period's items of the header company's registration group totalled by state or CFOP.
-- The window puts in the view, its date column and the grouping column (fixed names of its own),
-- and keeps the block SAIDAS for the outputs.
SELECT v.{CHAVE},
       sum(coalesce(v.valor_contabil, 0)) AS valor_total,
       sum(coalesce(v.base_calculo_icms, 0)) AS base_calc_icms,
       sum(coalesce(v.valor_icms, 0)) AS valor_icms,
       sum(coalesce(v.valor_icms_isentas, 0)) AS valor_icms_isentas,
       sum(coalesce(v.valor_icms_outras, 0)) AS valor_icms_outras,
       sum(coalesce(v.vlr_ipi_item, 0)) AS vlr_ipi_item,
       sum(coalesce(v.valor_icms_st, 0)) AS valor_icms_st
FROM torva_fis.{VISAO} v
WHERE v.{DATA} BETWEEN :DATA_INICIAL AND :DATA_FINAL
  -- the group's companies as a list: the view's documents are filtered by company as they are read
  AND v.codigo_empresa = ANY(ARRAY(SELECT e.codigo_empresa
                                     FROM torva_fis.empresa e
                                     JOIN torva_fis.empresa h ON trim(h.cgc) = trim(e.cgc)
                                                             AND trim(h.inscricao_estadual) = trim(e.inscricao_estadual)
                                    WHERE h.codigo_empresa = :CODIGO_EMPRESA))
  -- cancelled and denied outputs count neither by state nor by CFOP: the two totals and the
  -- book's outputs are one figure
  /*SAIDAS(I)*/ AND coalesce(v.situacao_nfe, '') NOT IN ('C', 'G') /*SAIDAS(F)*/
GROUP BY v.{CHAVE}
ORDER BY v.{CHAVE}
