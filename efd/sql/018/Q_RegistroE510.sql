-- E510: IPI per CFOP and IPI CST of the invoices (register C100) of the registration group
-- with IPI, not voided: inputs by the later of entry and issue date, outputs by issue date.
-- Summed as numbers. VL_CONT_IPI is the group's part of the accounting value: the sum of its
-- items' accounting values, as C190 takes them, so a document with items under two CFOPs or
-- two CSTs is split between their lines and counted once in all.
WITH itens AS (
  SELECT 'E' AS lado, n.id_nota_fiscal, trunc(n.cfop)::integer AS cfop, n.cst_ipi,
         coalesce(n.valor_contabil, 0) AS valor_contabil,
         coalesce(n.base_calculo_ipi, 0) AS base, coalesce(n.vlr_ipi_item, 0) AS ipi
  FROM pg_temp.efd_mes n
  WHERE n.tipo_documento = 0 AND n.codigo_empresa = ANY(ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))))
    AND n.registro_efd = 'C100'
    AND greatest(n.data_saida_entrada, n.data_emissao) BETWEEN :data_inicial AND :data_final
    AND n.vlr_ipi_item > 0 AND n.aliquota_ipi > 0
    AND coalesce(n.situacao_nfe, ' ') NOT IN ('C', 'G')
  UNION ALL
  SELECT 'S', s.id_nota_fiscal, trunc(s.cfop)::integer, s.cst_ipi,
         coalesce(s.valor_contabil, 0),
         coalesce(s.base_calculo_ipi, 0), coalesce(s.vlr_ipi_item, 0)
  FROM pg_temp.efd_mes s
  WHERE s.tipo_documento = 1 AND s.codigo_empresa = ANY(ARRAY(SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text))))
    AND s.registro_efd = 'C100'
    AND s.data_emissao BETWEEN :data_inicial AND :data_final
    AND s.vlr_ipi_item > 0 AND s.aliquota_ipi > 0
    AND coalesce(s.situacao_nfe, ' ') NOT IN ('C', 'G')
)
-- A document's share of a line is the sum of its items there: the line sums the items at once.
SELECT 'E510' AS reg,
       lpad(cfop::text, 4, '0') AS cfop,
       lpad(cst_ipi::text, 2, '0') AS cst_ipi,
       sum(valor_contabil) AS vl_cont_ipi,
       trunc(sum(base), 2) AS vl_bc_ipi,
       trunc(sum(ipi), 2) AS vl_ipi
FROM itens
GROUP BY cfop, cst_ipi
ORDER BY cfop, cst_ipi
