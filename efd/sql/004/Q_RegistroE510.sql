-- E510: the IPI of the period's booked invoices of the listed companies, neither cancelled nor
-- denied (as E520's assessment counts them), items with IPI; one line per CFOP and IPI situation
-- (entries by booking date, exits by issue date). VL_CONT_IPI is the group's part of the
-- accounting value: its items' accounting values, as C190 takes them, so an invoice with items
-- under two CFOPs or two situations is split between their lines and counted once in all.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
itens AS (
  -- The month's items with IPI read once, entries and exits together.
  SELECT nf.id_nota_fiscal, it.cfop, it.cst_ipi,
         coalesce(it.valor_contabil, coalesce(it.total_item, 0) - coalesce(it.valor_desconto, 0) + coalesce(it.valor_frete, 0)
                  + coalesce(it.valor_seguro, 0) + coalesce(it.despesas_acessorias, 0)
                  + coalesce(it.valor_ipi_item, it.valor_ipi, 0) + coalesce(it.valor_icms_st, 0))::numeric(15,2) AS valor_contabil,
         it.base_calculo_ipi, it.valor_ipi
  FROM pg_temp.efd_itens_mes it
  JOIN pg_temp.efd_notas_mes nf ON nf.id_nota_fiscal = it.id_nota_fiscal
  LEFT JOIN torva_mat.categoria_nota_entrada ce ON nf.tipo_documento = 0 AND ce.sequencial_categoria_entrada = nf.categoria
  LEFT JOIN torva_ven.categoria_pedido cs ON nf.tipo_documento = 1 AND cs.sequencial_categoria_pedido = nf.categoria
  WHERE it.valor_ipi > 0
    AND ((nf.tipo_documento = 0 AND nf.efd_lancada AND ce.livro_fiscal = 1)
         OR (nf.tipo_documento = 1 AND nf.efd_emitida AND cs.livro_fiscal = 1))
    AND coalesce(nf.situacao, ' ') <> 'C'
    AND NOT coalesce(nf.situacao = 'G' AND nf.emitente = 0, false)
),
grupos AS (
  SELECT to_char(trunc(i.cfop), 'FM0000') AS cfop, trim(to_char(i.cst_ipi, 'FM00')) AS cst_ipi,
         sum(i.valor_contabil) AS vl_cont, trunc(sum(coalesce(i.base_calculo_ipi, 0)), 2) AS vl_bc,
         trunc(sum(coalesce(i.valor_ipi, 0)), 2) AS vl_ipi
  FROM itens i
  GROUP BY i.id_nota_fiscal, to_char(trunc(i.cfop), 'FM0000'), trim(to_char(i.cst_ipi, 'FM00'))
)
SELECT 'E510' AS reg, g.cfop, g.cst_ipi, torva_fis.efd_numero(sum(g.vl_cont)) AS vl_cont_ipi,
       torva_fis.efd_numero(sum(g.vl_bc)) AS vl_bc_ipi, torva_fis.efd_numero(sum(g.vl_ipi)) AS vl_ipi
FROM grupos g
GROUP BY g.cfop, g.cst_ipi
ORDER BY g.cfop, g.cst_ipi
