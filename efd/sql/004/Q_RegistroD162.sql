-- D162: the goods invoices a freight exit of models 08, 8B, 09, 10, 11, 26 and 27 carries (its
-- freight rows with remitter and consignee), not cancelled, of a category writing D162; 003 and
-- 002 write the volumes as stored.
WITH docs AS (
  SELECT p.saida, p.ordem
  FROM unnest(CAST(:sequencial_nota_saida AS bigint[]), CAST(:cod_mod AS text[])) WITH ORDINALITY AS p(saida, cod_mod, ordem)
  WHERE p.cod_mod IN ('08', '8B', '09', '10', '11', '26', '27')
)
SELECT 'D162' AS reg, torva_fis.efd_modelo(mo.codigo, ARRAY['08', '8B', '09', '10', '11', '26', '27'], '08') AS cod_mod,
       nc.serie AS ser, nc.nota_saida::text AS num_doc, torva_fis.efd_data(nc.data_emissao) AS dt_doc,
       torva_fis.efd_valor(nc.valor_total) AS vl_doc, torva_fis.efd_valor(nc.total_produtos) AS vl_merc,
       /*VOLUMES-004(I)*/ trunc(nc.quantidade_volumes)::text /*VOLUMES-004(F)*/
       /*VOLUMES-003(R) torva_fis.efd_numero(nc.quantidade_volumes) VOLUMES-003(R)*/ AS qtd_vol,
       torva_fis.efd_valor(nc.peso_bruto) AS peso_brt, torva_fis.efd_valor(nc.peso_liquido) AS peso_liq, d.ordem AS ordem_pai
FROM docs d
JOIN torva_mat.nota_saida ns ON ns.sequencial_nota_saida = d.saida
JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
LEFT JOIN torva_fis.modelo_documento_efd mo ON mo.id_modelo_documento_efd = ca.id_modelo_documento_efd
JOIN torva_pec.frete_ctrc fc ON fc.sequencial_nota_saida_frete = ns.sequencial_nota_saida
  AND fc.id_entidade_remetente IS NOT NULL AND fc.id_entidade_destinatario IS NOT NULL
JOIN torva_mat.nota_saida nc ON nc.sequencial_nota_saida = fc.sequencial_nota_saida
WHERE coalesce(ns.situacao, ' ') <> 'C' AND ca.efd_registrod162 = 1 AND ca.livro_fiscal = 1
ORDER BY d.ordem, fc.id_frete_ctrc
