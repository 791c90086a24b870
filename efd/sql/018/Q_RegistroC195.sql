-- C195: the book observations of a document, written up to "#FIM#". An observation tied to a
-- CAT 66 ('PC') or electric-energy ('EE') adjustment comes from its adjustment rows and carries
-- its own id in id_observacao_fiscal_ajuste (its C197 lines are its own); any other observation
-- carries 0 (for 017 an energy observation is an ordinary one; for 016 every observation is
-- an ordinary one, so a document's C197 lines come once, after its first C195). Ordered by
-- desc_complementar, then observation.
-- Each parent's id asks the run's month on its own for one row of the document, input or output
-- (LIMIT 1 keeps the subquery): through the index, once, and no further than its first item.
-- The month marks the documents that have book observations: only those look for them.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
), documentos AS (
  SELECT d.ordem, n.id_nota_fiscal
  FROM docs d CROSS JOIN LATERAL (SELECT v.id_nota_fiscal FROM pg_temp.efd_mes v
                                  WHERE v.id_nota_fiscal = d.id AND v.observacoes_livros = 1
                                    AND v.cod_sit NOT IN ('02', '03', '04', '05')
                                    AND (v.tipo_documento = 0
                                         OR (v.tipo_documento = 1 /*MODELO65-018(I)*/AND coalesce(trim(v.modelo), ' ') <> '65'/*MODELO65-018(F)*/))
                                  LIMIT 1) n
), observacoes AS (
  SELECT x.ordem, o.id_nota_fiscal, o.id_observacao_livro, o.descricao, 0::bigint AS id_apuracao
  FROM documentos x
  JOIN torva_fis.observacao_livro o ON o.id_nota_fiscal = x.id_nota_fiscal
  /*AJUSTES-017(I)*/
  WHERE NOT EXISTS (SELECT 1 FROM torva_nfe.nota_fiscal_ajuste a
                    WHERE a.id_nota_fiscal = o.id_nota_fiscal AND a.id_observacao_livro = o.id_observacao_livro
                      AND a.tipo_ajuste IN ('PC' /*ENERGIA-018(I)*/, 'EE' /*ENERGIA-018(F)*/))
  UNION ALL
  SELECT d.ordem, a.id_nota_fiscal, o.id_observacao_livro, o.descricao, a.id_apuracao_icms
  FROM docs d
  JOIN torva_nfe.nota_fiscal_ajuste a ON a.id_nota_fiscal = d.id
  JOIN torva_fis.observacao_livro o ON o.id_observacao_livro = a.id_observacao_livro
  WHERE a.tipo_ajuste = 'PC' /*ENERGIA-018(I)*/ OR (a.tipo_ajuste = 'EE' AND o.tipo_ajuste_observacao = 'EE') /*ENERGIA-018(F)*/
  /*AJUSTES-017(F)*/
), linhas AS (
  SELECT o.ordem, o.id_nota_fiscal, o.id_observacao_livro,
         -- 011 trims the text before the cut.
         /*TEXTO-018(I)*/substr(replace(max(o.descricao), chr(13), ' '), 1, 247)/*TEXTO-018(F)*/
         /*TEXTO-011(R) substr(replace(trim(max(o.descricao)), chr(13), ' '), 1, 247) TEXTO-011(R)*/ AS texto,
         max(coalesce(o.id_apuracao, 0)) AS id_apuracao
  FROM observacoes o
  WHERE o.descricao IS NOT NULL
  GROUP BY o.ordem, o.id_nota_fiscal, o.id_observacao_livro
), classificadas AS (
  SELECT l.*,
         CASE WHEN trim(l.texto) = 'Recolhimento da contribuição destinada ao FUNDERSUL' THEN 'MS70000002'
              WHEN l.texto LIKE '%Dif. Aliquota no vr de%' THEN 'MS70000001'
              ELSE 'OUTROS' END AS desc_complementar
  FROM linhas l
)
SELECT 'C195' AS reg,
       lpad(right(c.id_observacao_livro::text, 6), 6, '0') AS cod_obs,
       substr(replace(c.texto, chr(10), ' '), 1, 247) AS txt_compl,
       '#FIM#' AS fim,
       c.id_nota_fiscal AS id_nota_fiscal,
       c.id_observacao_livro AS id_observacao_livro,
       c.desc_complementar AS desc_complementar,
       CASE WHEN c.id_apuracao <> 0 THEN c.id_observacao_livro ELSE 0 END AS id_observacao_fiscal_ajuste,
       c.ordem AS ordem_pai
FROM classificadas c
ORDER BY c.ordem, c.desc_complementar, c.id_observacao_livro
