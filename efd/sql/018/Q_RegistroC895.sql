-- C895: the observations of the electronic coupons of one C860 line's company, day and model,
-- each text once (with the greatest observation of that text), written up to "#FIM#".
WITH grupos AS (
  SELECT g.data, g.empresa, g.modelo, g.ordem
  FROM unnest(CAST(:data_emissao AS date[]), CAST(:codigo_empresa AS integer[]), CAST(:cod_mod AS text[]))
       WITH ORDINALITY AS g(data, empresa, modelo, ordem)
), textos AS (
  SELECT g.ordem, o.descricao, max(o.id_observacao_livro) AS id_observacao_livro
  FROM grupos g
  JOIN torva_fis.v_nota_saida_icms n ON n.data_emissao = g.data AND trim(n.modelo) = g.modelo
   AND n.codigo_empresa IN (SELECT torva_fis.grupo_empresas(g.empresa, CAST(:escopo_grupo AS text)))
  JOIN torva_fis.observacao_livro o ON o.id_nota_fiscal = n.id_nota_fiscal
  WHERE n.data_emissao = ANY(CAST(:data_emissao AS date[])) AND n.registro_efd = 'C800'
    AND n.cod_sit NOT IN ('02', '03', '04', '05')
    AND coalesce(nullif(trim(n.ind_perfil), ''), 'B') IN ('B', 'C') AND o.descricao IS NOT NULL
  GROUP BY g.ordem, o.descricao
)
SELECT 'C895' AS reg,
       lpad(right(t.id_observacao_livro::text, 6), 6, '0') AS cod_obs,
       substr(translate(t.descricao, chr(13) || chr(10), '  '), 1, 247) AS txt_compl,
       '#FIM#' AS fim,
       t.ordem AS ordem_pai
FROM textos t
ORDER BY t.ordem, t.id_observacao_livro
