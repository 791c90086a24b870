-- 0015 before its registrations are chosen: the destination state and registration of the
-- period's notes of the listed companies that carry an item with an ST rate (entries by their
-- booking date, exits by issue date), both under categories switched for 0015. One row per
-- state, of its latest note (then the highest id), its registration without '.', '-' and '/'.
-- Layout 002 writes these rows as they are.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
notas AS (
  SELECT nf.id_nota_fiscal, nf.uf_dest, nf.inscricao_estadual_dest, nf.tipo_dest, nf.id_entidade_dest, nf.origem,
         torva_fis.efd_data_lancamento(nf.data_saida_entrada, nf.data_emissao, CAST(:cod_ver AS text)) AS data
  FROM torva_nfe.nota_fiscal nf
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  WHERE nf.tipo_documento = 0
    AND (nf.data_saida_entrada BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date) OR nf.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))  -- the booking date is one of the two: through their indexes
    AND nf.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    AND ca.efd_registro0015 = 1 AND ca.livro_fiscal = 1
  UNION ALL
  SELECT nf.id_nota_fiscal, nf.uf_dest, nf.inscricao_estadual_dest, nf.tipo_dest, nf.id_entidade_dest, nf.origem,
         nf.data_emissao
  FROM torva_nfe.nota_fiscal nf
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  WHERE nf.tipo_documento = 1
    AND nf.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    AND ca.efd_registro0015 = 1 AND ca.livro_fiscal = 1
)
SELECT x.reg, x.uf_st, x.id_st, x.tipo_dest, x.id_entidade_dest, x.origem
FROM (SELECT DISTINCT ON (n.uf_dest)
             '0015' AS reg, n.uf_dest AS uf_st, translate(trim(n.inscricao_estadual_dest), '.-/', '') AS id_st, n.tipo_dest,
             n.id_entidade_dest::text AS id_entidade_dest, n.origem
      FROM notas n
      WHERE n.data BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
        AND EXISTS (SELECT 1 FROM torva_nfe.item_nota it
                    WHERE it.id_nota_fiscal = n.id_nota_fiscal AND it.aliquota_icms_st > 0)
      ORDER BY n.uf_dest, n.data DESC, n.id_nota_fiscal DESC) x
ORDER BY x.uf_st
