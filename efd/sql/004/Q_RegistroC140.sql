-- C140: the first title of a model-01 note (receivable titles of an exit, payable ones of an
-- entry, by key), of a category writing C140 in the book. Its key and kind bind C141.
-- The parent's note is read from the run's month (pg_temp.efd_notas_mes).
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
), titulos AS (
  SELECT d.ordem, nf.id_nota_fiscal, nf.emitente, 'R' AS tipo, tr.sequencial_titulo_receber AS chave, tr.numero_titulo,
         tr.valor, tr.especie
  FROM docs d
  JOIN pg_temp.efd_notas_mes nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 1
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  JOIN torva_mat.nota_saida ns ON ns.id_nota_fiscal = nf.id_nota_fiscal
  JOIN torva_fin.relacionamento_titulo_receber rt ON rt.sequencial_nota_saida = ns.sequencial_nota_saida
  JOIN torva_fin.titulo_receber tr ON tr.sequencial_titulo_receber = rt.sequencial_titulo_receber
  WHERE ca.efd_registroc140 = 1 AND ca.livro_fiscal = 1
  UNION ALL
  SELECT d.ordem, nf.id_nota_fiscal, nf.emitente, 'P', tp.sequencial_titulo_pagar, tp.numero_titulo, tp.valor, tp.especie
  FROM docs d
  JOIN pg_temp.efd_notas_mes nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 0
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  JOIN torva_mat.nota_entrada ne ON ne.id_nota_fiscal = nf.id_nota_fiscal
  JOIN torva_fin.titulo_pagar tp ON tp.sequencial_nota_entrada = ne.sequencial_nota_entrada
  WHERE ca.efd_registroc140 = 1 AND ca.livro_fiscal = 1
)
SELECT 'C140' AS reg, t.emitente AS ind_emit,
       CASE trim(es.especie) WHEN 'DUP' THEN '00' WHEN 'CHQ' THEN '01' ELSE '99' END AS ind_tit,
       es.descricao AS desc_tit, t.numero_titulo AS num_tit, '1' AS qtd_parc, torva_fis.efd_valor(t.valor) AS vl_tit,
       t.chave AS chave, t.tipo AS tipo, t.id_nota_fiscal AS id_nota_fiscal, t.ordem AS ordem_pai
FROM titulos t
JOIN torva_fin.especie_titulo es ON es.especie = t.especie
ORDER BY t.ordem, t.chave
