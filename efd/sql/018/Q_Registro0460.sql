-- 0460: the book observations of the period's documents (entries by the later of entry and
-- issue date, exits by issue date and not of model '65', registers C100, D100 and C800, not
-- cancelled; 016 has no C800 observations), one line per code (the last six digits of the
-- observation's id) with its greatest text, line breaks made blanks; by code. 009 writes one line
-- per observation, those of model-65 exits too; 010 takes those exits' observations too (a line
-- per code and text, as 011). 005 has no D100 observations: it writes no D195.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
documentos AS (
  SELECT v.id_nota_fiscal
  FROM pg_temp.efd_mes_documentos v
  WHERE v.tipo_documento = 0 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.registro_efd IN ('C100' /*D195-018(I)*/, 'D100'/*D195-018(F)*/ /*C800-017(I)*/, 'C800' /*C800-017(F)*/)
    AND v.cod_sit NOT IN ('02', '03', '04', '05')
    AND v.observacoes_livros = 1
    AND greatest(v.data_saida_entrada, v.data_emissao) BETWEEN :data_inicial AND :data_final
  UNION
  SELECT v.id_nota_fiscal
  FROM pg_temp.efd_mes_documentos v
  WHERE v.tipo_documento = 1 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.registro_efd IN ('C100' /*D195-018(I)*/, 'D100'/*D195-018(F)*/ /*C800-017(I)*/, 'C800' /*C800-017(F)*/)
    AND v.cod_sit NOT IN ('02', '03', '04', '05')
    AND v.observacoes_livros = 1
    /*MODELO65-018(I)*/AND v.modelo IS DISTINCT FROM '65'/*MODELO65-018(F)*/
    AND v.data_emissao BETWEEN :data_inicial AND :data_final
)
-- 011: a line per code and text (the trimmed text, CR made a blank), by code and text.
SELECT '0460' AS reg,
       lpad(right(o.id_observacao_livro::text, 6), 6, '0') AS cod_obs,
       /*TEXTO-018(I)*/ substr(trim(translate(max(o.descricao), E'\r\n', '  ')), 1, 247) /*TEXTO-018(F)*/
       /*TEXTO-011(R) substr(replace(trim(o.descricao), chr(13), ' '), 1, 247) TEXTO-011(R)*/ AS txt
FROM torva_fis.observacao_livro o
WHERE o.id_nota_fiscal IN (SELECT id_nota_fiscal FROM documentos)
  AND nullif(trim(o.descricao), '') IS NOT NULL
GROUP BY 2/*POR-OBSERVACAO-009(R) , o.id_observacao_livro POR-OBSERVACAO-009(R)*//*TEXTO-011(R) , 3 TEXTO-011(R)*/
ORDER BY 2/*POR-OBSERVACAO-009(R) , o.id_observacao_livro POR-OBSERVACAO-009(R)*//*TEXTO-011(R) , 3 TEXTO-011(R)*/
