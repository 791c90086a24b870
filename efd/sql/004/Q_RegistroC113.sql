-- C113: a returned note names itself as the referenced document, under its C110 line: entries
-- of origin 'DS' (002: 'DE'), exits of origin 'DE', of a category writing C113 in the book.
-- The parent's note is read from the run's month (pg_temp.efd_notas_mes).
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
)
SELECT 'C113' AS reg, nf.tipo_documento AS ind_oper, nf.emitente AS ind_emit, nf.id_entidade_dest AS cod_part,
       coalesce(trim(mo.codigo), '55') AS cod_mod, nf.serie AS ser, NULL AS sub,
       substr(nf.numero_documento::text, 1, 9) AS num_doc, torva_fis.efd_data(nf.data_emissao) AS dt_doc, d.ordem AS ordem_pai
FROM docs d
JOIN pg_temp.efd_notas_mes nf ON nf.id_nota_fiscal = d.id
LEFT JOIN torva_mat.categoria_nota_entrada ce ON nf.tipo_documento = 0 AND ce.sequencial_categoria_entrada = nf.categoria
LEFT JOIN torva_ven.categoria_pedido cp ON nf.tipo_documento = 1 AND cp.sequencial_categoria_pedido = nf.categoria
LEFT JOIN torva_fis.modelo_documento_efd mo
  ON mo.id_modelo_documento_efd = coalesce(ce.id_modelo_documento_efd, cp.id_modelo_documento_efd)
WHERE (nf.tipo_documento = 0 AND ce.efd_registroc113 = 1 AND ce.livro_fiscal = 1
       AND nf.origem = /*ORIGEM-004(I)*/ 'DS' /*ORIGEM-004(F)*/ /*ORIGEM-002(R) 'DE' ORIGEM-002(R)*/)
   OR (nf.tipo_documento = 1 AND cp.efd_registroc113 = 1 AND cp.livro_fiscal = 1 AND nf.origem = 'DE')
ORDER BY d.ordem
