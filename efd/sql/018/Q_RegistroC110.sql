-- C110: the complementary information of a document, once per distinct trimmed text (NF-e of
-- model 65 and cancelled documents have none). The referenced-document groups follow the
-- document's first line only (id_nota_filhos). For 017 an input without text that refers to
-- other documents has one line, "NOTA SUPRIMENTOS REFERENCIADA" (the month then probed once per
-- parent for either line).
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
), textos AS (
  -- The text is the document's: each parent asks the run's month for one row of it, input or
  -- output (LIMIT 1 keeps the subquery), through the index, once, and no further than its first item.
  SELECT d.ordem, n.id_nota_fiscal, n.texto
  FROM docs d
  CROSS JOIN LATERAL (SELECT v.id_nota_fiscal, trim(v.observacoes) AS texto FROM pg_temp.efd_mes v
                      WHERE v.id_nota_fiscal = d.id AND v.cod_sit NOT IN ('02', '03', '04', '05')
                        AND nullif(trim(v.observacoes), '') IS NOT NULL
                        AND (v.tipo_documento = 0
                             OR (v.tipo_documento = 1 /*MODELO65-018(I)*/AND coalesce(trim(v.modelo), ' ') <> '65'/*MODELO65-018(F)*/))
                      LIMIT 1) n
  /*SUPRIMENTOS-017(R)
  WHERE false
  UNION
  -- One probe per parent gives both: the document's text or, for an input without one that names
  -- other documents, the referenced-supplies line.
  SELECT d.ordem, n.id_nota_fiscal, CASE WHEN nullif(n.texto, '') IS NOT NULL THEN n.texto ELSE 'NOTA SUPRIMENTOS REFERENCIADA' END
  FROM docs d
  CROSS JOIN LATERAL (SELECT v.id_nota_fiscal, trim(v.observacoes) AS texto, v.tipo_documento, v.sequencial_nota
                      FROM pg_temp.efd_mes v
                      WHERE v.id_nota_fiscal = d.id AND v.cod_sit NOT IN ('02', '03', '04', '05')
                        AND (v.tipo_documento = 0 OR (v.tipo_documento = 1 AND coalesce(trim(v.modelo), ' ') <> '65'))
                      LIMIT 1) n
  WHERE nullif(n.texto, '') IS NOT NULL
     OR (n.tipo_documento = 0
         AND EXISTS (SELECT 1 FROM torva_mat.nota_entrada_documentos nd WHERE nd.sequencial_nota_entrada = n.sequencial_nota))
  SUPRIMENTOS-017(R)*/
), linhas AS (
  SELECT t.*, row_number() OVER (PARTITION BY t.ordem ORDER BY t.texto COLLATE "C") AS linha FROM textos t
)
SELECT 'C110' AS reg,
       lpad(right(l.id_nota_fiscal::text, 6), 6, '0') AS cod_inf,
       substr(translate(l.texto, chr(13) || chr(10), '  '), 1, 247) AS txt_compl,
       CASE WHEN l.linha = 1 THEN l.id_nota_fiscal END AS id_nota_filhos,
       l.ordem AS ordem_pai
FROM linhas l
ORDER BY l.ordem, l.linha
