-- C855: the book observations of an electronic coupon, written up to "#FIM#".
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
), documentos AS (
  -- A coupon's lines are in the run's month (C800 found it there): each parent's through the
  -- document's index, once per document.
  SELECT DISTINCT d.ordem, n.id_nota_fiscal
  FROM docs d
  JOIN pg_temp.efd_mes n ON n.id_nota_fiscal = d.id
  WHERE n.cod_sit NOT IN ('02', '03', '04', '05')
    AND (n.tipo_documento = 0 OR (n.tipo_documento = 1 AND coalesce(trim(n.modelo), ' ') <> '65'))
)
SELECT 'C855' AS reg,
       lpad(right(o.id_observacao_livro::text, 6), 6, '0') AS cod_obs,
       substr(translate(o.descricao, chr(13) || chr(10), '  '), 1, 247) AS txt_compl,
       '#FIM#' AS fim,
       x.ordem AS ordem_pai
FROM documentos x
JOIN torva_fis.observacao_livro o ON o.id_nota_fiscal = x.id_nota_fiscal
WHERE o.descricao IS NOT NULL
ORDER BY x.ordem, o.id_observacao_livro
