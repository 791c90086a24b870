-- C140: the titles of a model-01 document: an output's receivables, an input's payables of its
-- due dates (a payable settled by a supplier advance counts the due date's value). One row per
-- title number, the first written; CHAVE and DATA_DOC bind its instalments (C141). 010 and 009 set no
-- advance apart.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
), parcelas AS (
  SELECT d.ordem, nf.id_nota_fiscal, nf.emitente, nf.data_emissao, 'R' AS tipo, tr.numero_titulo, tr.especie, tr.valor
  FROM docs d
  JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 1 AND trim(nf.modelo) = '01'
  JOIN torva_mat.nota_saida ns ON ns.id_nota_fiscal = nf.id_nota_fiscal
  JOIN torva_fin.relacionamento_titulo_receber rr ON rr.sequencial_nota_saida = ns.sequencial_nota_saida
  JOIN torva_fin.titulo_receber tr ON tr.sequencial_titulo_receber = rr.sequencial_titulo_receber
  UNION ALL
  SELECT d.ordem, nf.id_nota_fiscal, nf.emitente, nf.data_emissao, 'P', tp.numero_titulo, tp.especie,
         /*ADIANTAMENTO-018(I)*/CASE WHEN EXISTS (SELECT 1 FROM torva_fin.adiantamento_fornecedor a
                           WHERE a.sequencial_titulo_pagar = tp.sequencial_titulo_pagar) THEN v.valor ELSE tp.valor END
         /*ADIANTAMENTO-018(F)*//*ADIANTAMENTO-010(R) tp.valor ADIANTAMENTO-010(R)*/
  FROM docs d
  JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 0 AND trim(nf.modelo) = '01'
  JOIN torva_mat.nota_entrada ne ON ne.id_nota_fiscal = nf.id_nota_fiscal
  JOIN torva_mat.vencimentos_nota v ON v.sequencial_nota_entrada = ne.sequencial_nota_entrada
  JOIN torva_fin.titulo_pagar tp ON tp.sequencial_nota_entrada = ne.sequencial_nota_entrada
                                AND tp.data_vencimento = v.data_vencimento
)
SELECT 'C140' AS reg,
       p.emitente AS ind_emit,
       CASE trim(p.especie) WHEN 'DUP' THEN '00' WHEN 'CHQ' THEN '01' ELSE '99' END AS ind_tit,
       coalesce(nullif(trim(e.descricao), ''), ' ') AS desc_tit,
       p.numero_titulo AS num_tit,
       count(*) AS qtd_parc,
       torva_fis.efd_valor(coalesce(sum(p.valor), 0)) AS vl_tit,
       p.id_nota_fiscal AS id_nota_fiscal,
       p.numero_titulo AS chave,
       p.tipo AS tipo,
       p.data_emissao AS data_doc,
       p.ordem AS ordem_pai
FROM parcelas p
LEFT JOIN torva_fin.especie_titulo e ON e.especie = trim(p.especie)
GROUP BY p.ordem, p.id_nota_fiscal, p.emitente, p.data_emissao, p.tipo, p.numero_titulo, p.especie, e.descricao
ORDER BY p.ordem, p.numero_titulo COLLATE "C", p.tipo
