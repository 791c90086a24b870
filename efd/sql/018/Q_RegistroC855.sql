-- C855: the book observations of an electronic coupon, written up to "#FIM#".
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
), documentos AS (
  -- Each parent asks the views for one row of its document (LIMIT 1 keeps the subquery):
  -- through the index, and no further than its first item.
  SELECT d.ordem, n.id_nota_fiscal
  FROM docs d CROSS JOIN LATERAL (SELECT v.id_nota_fiscal FROM torva_fis.v_nota_saida_icms v
                                  WHERE v.id_nota_fiscal = d.id AND v.cod_sit NOT IN ('02', '03', '04', '05')
                                    AND coalesce(trim(v.modelo), ' ') <> '65' LIMIT 1) n
  UNION
  SELECT d.ordem, n.id_nota_fiscal
  FROM docs d CROSS JOIN LATERAL (SELECT v.id_nota_fiscal FROM torva_fis.v_nota_entrada_icms v
                                  WHERE v.id_nota_fiscal = d.id AND v.cod_sit NOT IN ('02', '03', '04', '05') LIMIT 1) n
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
