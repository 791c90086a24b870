-- C110: the complementary text of a note, under its C100 line: entries issued by third
-- parties, exits issued by third parties or (004) of a category referring fiscal coupons; the
-- category writes C110 in the book and the text is not empty. 003 and 002 write the text for
-- the tax authority as stored (accents removed), for every issuer of the parent's notes.
-- The parent's note is read from the run's month (pg_temp.efd_notas_mes); a note is chosen by
-- whether its text gives any, and only the chosen ones have theirs cleaned.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
), notas AS (
  SELECT d.ordem, nf.id_nota_fiscal,
         /*TEXTO-004(I)*/ nf.inf_complementares /*TEXTO-004(F)*/
         /*TEXTO-003(R) nf.informacoes_adicionais_fisco TEXTO-003(R)*/ AS texto
  FROM docs d
  JOIN pg_temp.efd_notas_mes nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 0
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  WHERE ca.efd_registroc110 = 1 AND ca.livro_fiscal = 1
    /*EMITENTE-004(I)*/ AND nf.emitente = 1 /*EMITENTE-004(F)*/
    AND /*TEXTO-004(I)*/ torva_fis.efd_tem_texto(nf.inf_complementares) /*TEXTO-004(F)*/
        /*TEXTO-003(R) nullif(trim(nf.informacoes_adicionais_fisco), '') IS NOT NULL TEXTO-003(R)*/
  UNION ALL
  SELECT d.ordem, nf.id_nota_fiscal,
         /*TEXTO-004(I)*/ nf.inf_complementares /*TEXTO-004(F)*/
         /*TEXTO-003(R) nf.informacoes_adicionais_fisco TEXTO-003(R)*/
  FROM docs d
  JOIN pg_temp.efd_notas_mes nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 1
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  WHERE ca.efd_registroc110 = 1 AND ca.livro_fiscal = 1
    /*EMITENTE-004(I)*/ AND (nf.emitente = 1 OR coalesce(ca.efd_registroc114, 0) = 1) /*EMITENTE-004(F)*/
    AND /*TEXTO-004(I)*/ torva_fis.efd_tem_texto(nf.inf_complementares) /*TEXTO-004(F)*/
        /*TEXTO-003(R) nullif(trim(nf.informacoes_adicionais_fisco), '') IS NOT NULL TEXTO-003(R)*/
)
SELECT 'C110' AS reg, torva_fis.efd_codigo_nota(n.id_nota_fiscal) AS cod_inf,
       /*TEXTO-004(I)*/ torva_fis.efd_texto_nota(n.texto) /*TEXTO-004(F)*/
       /*TEXTO-003(R) nullif(trim(torva.tira_acento(n.texto)), '') TEXTO-003(R)*/ AS txt_compl,
       n.id_nota_fiscal AS id_nota_fiscal, n.ordem AS ordem_pai
FROM notas n
ORDER BY n.ordem
