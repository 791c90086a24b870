-- D195: the book observations of a transport document (inputs and outputs, not cancelled or
-- voided). An observation tied to a CAT 66 adjustment ('PC') comes from its adjustment rows
-- and carries its own id in id_observacao_fiscal_ajuste (its D197 lines are its own); any other
-- carries 0. The ordinary observations come first, so the document's own D197 lines follow its
-- first D195 line; a CAT 66 one's follow it. 016 has no CAT 66 observations of its own: each
-- is an ordinary one.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
), documentos AS (
  -- One probe of the month per parent, input or output, no further than the document's first
  -- line (LIMIT 1 keeps the subquery); only a document the month marks as observed.
  SELECT d.ordem, n.id_nota_fiscal
  FROM docs d CROSS JOIN LATERAL (SELECT v.id_nota_fiscal FROM pg_temp.efd_mes v
                                  WHERE v.id_nota_fiscal = d.id AND v.tipo_documento IN (0, 1) AND v.observacoes_livros = 1
                                    AND v.cod_sit NOT IN ('02', '03', '04', '05')
                                  LIMIT 1) n
), observacoes AS (
  SELECT x.ordem, o.id_nota_fiscal, o.id_observacao_livro, o.descricao, false AS ajuste
  FROM documentos x
  JOIN torva_fis.observacao_livro o ON o.id_nota_fiscal = x.id_nota_fiscal
  /*CAT66-018(I)*/
  WHERE NOT EXISTS (SELECT 1 FROM torva_nfe.nota_fiscal_ajuste a
                    WHERE a.id_nota_fiscal = o.id_nota_fiscal AND a.id_observacao_livro = o.id_observacao_livro
                      AND a.tipo_ajuste = 'PC')
  UNION ALL
  SELECT d.ordem, a.id_nota_fiscal, o.id_observacao_livro, o.descricao, true
  FROM docs d
  JOIN torva_nfe.nota_fiscal_ajuste a ON a.id_nota_fiscal = d.id
  JOIN torva_fis.observacao_livro o ON o.id_observacao_livro = a.id_observacao_livro
  WHERE a.tipo_ajuste = 'PC'
  /*CAT66-018(F)*/
), linhas AS (
  SELECT o.ordem, o.id_nota_fiscal, o.id_observacao_livro, bool_or(o.ajuste) AS ajuste,
         substr(trim(replace(replace(max(o.descricao), chr(13), ' '), chr(10), ' ')), 1, 247) AS texto
  FROM observacoes o
  WHERE o.descricao IS NOT NULL
  GROUP BY o.ordem, o.id_nota_fiscal, o.id_observacao_livro
)
SELECT 'D195' AS reg,
       lpad(right(l.id_observacao_livro::text, 6), 6, '0') AS cod_obs,
       substr(replace(l.texto, chr(10), ' '), 1, 247) AS txt_compl,
       l.id_nota_fiscal AS id_nota_fiscal,
       l.id_observacao_livro AS id_observacao_livro,
       CASE WHEN l.ajuste THEN l.id_observacao_livro ELSE 0 END AS id_observacao_fiscal_ajuste,
       l.ordem AS ordem_pai
FROM linhas l
ORDER BY l.ordem, l.ajuste, l.id_observacao_livro
