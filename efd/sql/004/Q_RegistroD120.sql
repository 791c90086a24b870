-- D120: the municipalities of collection and delivery of a model-07 exit (its freight row), not
-- cancelled, of a category writing D120 in the book.
WITH docs AS (
  SELECT p.saida, p.ordem
  FROM unnest(CAST(:sequencial_nota_saida AS bigint[]), CAST(:cod_mod AS text[])) WITH ORDINALITY AS p(saida, cod_mod, ordem)
  WHERE p.cod_mod = '07'
)
SELECT 'D120' AS reg, lpad(co.codigo_municipio_ibge::text, 7, '0') AS cod_mun_orig,
       lpad(en.codigo_municipio_ibge::text, 7, '0') AS cod_mun_dest, substr(trim(fc.placa), 1, 7) AS veic_id,
       fc.uf_placa AS uf_placa, d.ordem AS ordem_pai
FROM docs d
JOIN torva_mat.nota_saida ns ON ns.sequencial_nota_saida = d.saida
JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
JOIN torva_pec.frete_ctrc fc ON fc.sequencial_nota_saida_frete = ns.sequencial_nota_saida
LEFT JOIN torva_fin.cidade co ON co.id_cidade = fc.id_cidade_coleta
LEFT JOIN torva_fin.cidade en ON en.id_cidade = fc.id_cidade_entrega
WHERE coalesce(ns.situacao, ' ') <> 'C' AND ca.efd_registrod120 = 1 AND ca.livro_fiscal = 1
ORDER BY d.ordem, fc.id_frete_ctrc
