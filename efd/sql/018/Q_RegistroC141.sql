-- C141: the instalments of a C140 title (its document, number and the document's date),
-- numbered from 1 by due date; a payable settled by a supplier advance falls due no earlier than
-- the document and counts the due date's value. 010 and 009 bind no date and set no advance apart.
WITH titulos AS (
  SELECT t.id, t.chave,/*DATA-DOC-018(I)*/ t.data_doc,/*DATA-DOC-018(F)*/ t.ordem
  FROM unnest(CAST(:id_nota_fiscal AS bigint[]), CAST(:chave_titulo AS text[])/*DATA-DOC-018(I)*/, CAST(:data_doc AS date[])/*DATA-DOC-018(F)*/)
       WITH ORDINALITY AS t(id, chave,/*DATA-DOC-018(I)*/ data_doc,/*DATA-DOC-018(F)*/ ordem)
  WHERE t.id IS NOT NULL
), parcelas AS (
  SELECT t.ordem, tr.data_vencimento, tr.valor, tr.sequencial_titulo_receber AS sequencial
  FROM titulos t
  JOIN torva_mat.nota_saida ns ON ns.id_nota_fiscal = t.id
  JOIN torva_fin.relacionamento_titulo_receber rr ON rr.sequencial_nota_saida = ns.sequencial_nota_saida
  JOIN torva_fin.titulo_receber tr ON tr.sequencial_titulo_receber = rr.sequencial_titulo_receber AND tr.numero_titulo = t.chave
  UNION ALL
  SELECT t.ordem,
         /*DATA-DOC-018(I)*/CASE WHEN a.adiantado THEN greatest(v.data_vencimento, t.data_doc) ELSE v.data_vencimento END,
         CASE WHEN a.adiantado THEN v.valor ELSE tp.valor END,/*DATA-DOC-018(F)*/
         /*DATA-DOC-010(R) v.data_vencimento, tp.valor, DATA-DOC-010(R)*/ tp.sequencial_titulo_pagar
  FROM titulos t
  JOIN torva_mat.nota_entrada ne ON ne.id_nota_fiscal = t.id
  JOIN torva_mat.vencimentos_nota v ON v.sequencial_nota_entrada = ne.sequencial_nota_entrada
  JOIN torva_fin.titulo_pagar tp ON tp.sequencial_nota_entrada = ne.sequencial_nota_entrada
                                AND tp.data_vencimento = v.data_vencimento AND tp.numero_titulo = t.chave
  CROSS JOIN LATERAL (SELECT EXISTS (SELECT 1 FROM torva_fin.adiantamento_fornecedor x
                                     WHERE x.sequencial_titulo_pagar = tp.sequencial_titulo_pagar) AS adiantado) a
)
SELECT 'C141' AS reg,
       row_number() OVER (PARTITION BY p.ordem ORDER BY p.data_vencimento, p.sequencial) AS num_parc,
       torva_fis.efd_data(p.data_vencimento) AS dt_vcto,
       torva_fis.efd_valor(coalesce(p.valor, 0)) AS vl_parc,
       p.ordem AS ordem_pai
FROM parcelas p
ORDER BY p.ordem, p.data_vencimento, p.sequencial
