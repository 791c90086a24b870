-- D130: the complementary data of a model-08 or 8B exit's freight rows, not cancelled, of a
-- category writing D130 in the book.
WITH docs AS (
  SELECT p.saida, p.ordem
  FROM unnest(CAST(:sequencial_nota_saida AS bigint[]), CAST(:cod_mod AS text[])) WITH ORDINALITY AS p(saida, cod_mod, ordem)
  WHERE p.cod_mod IN ('08', '8B')
)
SELECT 'D130' AS reg, NULL AS cod_part_consg, NULL AS cod_part_red,
       CASE WHEN trim(fc.quempaga) = '0' THEN '1' ELSE '2' END AS ind_frt_red,
       lpad(co.codigo_municipio_ibge::text, 7, '0') AS cod_mun_orig, lpad(en.codigo_municipio_ibge::text, 7, '0') AS cod_mun_dest,
       substr(trim(fc.placa), 1, 7) AS veic_id, torva_fis.efd_valor(fc.valor_total) AS vl_liq_frt,
       torva_fis.efd_valor(fc.valor_sec_cat) AS vl_sec_cat, torva_fis.efd_valor(fc.valor_despesas) AS vl_desp,
       torva_fis.efd_valor(fc.valor_pedagio) AS vl_pedg, torva_fis.efd_valor(fc.valor_outros) AS vl_out,
       torva_fis.efd_valor(fc.valor_total) AS vl_frt, fc.uf_placa AS uf_id, d.ordem AS ordem_pai
FROM docs d
JOIN torva_mat.nota_saida ns ON ns.sequencial_nota_saida = d.saida
JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
JOIN torva_pec.frete_ctrc fc ON fc.sequencial_nota_saida_frete = ns.sequencial_nota_saida
LEFT JOIN torva_fin.cidade co ON co.id_cidade = fc.id_cidade_coleta
LEFT JOIN torva_fin.cidade en ON en.id_cidade = fc.id_cidade_entrega
WHERE coalesce(ns.situacao, ' ') <> 'C' AND ca.efd_registrod130 = 1 AND ca.livro_fiscal = 1
ORDER BY d.ordem, fc.id_frete_ctrc
