-- E200: the destination states of the period's booked invoices of the listed companies, not
-- cancelled, with an item under tax substitution; entries by booking date, exits by issue date.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
estados AS (
  SELECT nf.uf_dest AS uf
  FROM torva_nfe.nota_fiscal nf
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  WHERE nf.tipo_documento = 0 AND nf.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    AND torva_fis.efd_data_lancamento(nf.data_saida_entrada, nf.data_emissao, CAST(:cod_ver AS text))
        BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND ca.livro_fiscal = 1 AND coalesce(nf.situacao, ' ') <> 'C'
    AND EXISTS (SELECT 1 FROM torva_nfe.item_nota it WHERE it.id_nota_fiscal = nf.id_nota_fiscal AND it.valor_icms_st > 0)
  UNION
  SELECT nf.uf_dest
  FROM torva_nfe.nota_fiscal nf
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  WHERE nf.tipo_documento = 1 AND nf.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    AND nf.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND ca.livro_fiscal = 1 AND coalesce(nf.situacao, ' ') <> 'C'
    AND EXISTS (SELECT 1 FROM torva_nfe.item_nota it WHERE it.id_nota_fiscal = nf.id_nota_fiscal AND it.valor_icms_st > 0)
)
SELECT 'E200' AS reg, uf, torva_fis.efd_data(CAST(:data_inicial AS date)) AS dt_ini,
       torva_fis.efd_data(CAST(:data_final AS date)) AS dt_fim
FROM estados
ORDER BY uf
