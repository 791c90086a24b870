-- Type 86: the items of the export documents flagged for it (order packed in a container with an
-- export invoice) whose invoice number as written stands in the export-number list (key 3), with
-- the sending company of the document. Nothing in GRF mode (the flag bound here is the non-GRF one).
SELECT i.numero_re, i.data_aprovacao_documento, s.uf_empresa, s.cnpj_empresa, s.inscricao_empresa,
       s.tipo_pessoa_empresa, s.documento, s.data_emissao AS data, s.serie, s.modelo, s.codigo_produto,
       s.quantidade, s.valor_unitario, s.total_item
  FROM torva_fis.v_nota_saida_icms s
  JOIN torva_mat.nota_saida ns ON ns.sequencial_nota_saida = s.sequencial_nota
 CROSS JOIN LATERAL (SELECT DISTINCT iv.id_invoice, iv.numero_re, iv.data_aprovacao_documento
                       FROM torva_ven.container c
                       JOIN torva_ven.invoice iv ON iv.id_invoice = c.id_invoice
                      WHERE c.sequencial_pedido = ns.sequencial_pedido) i
 WHERE s.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
   AND s.data_emissao BETWEEN :data_inicial AND :data_final
   AND s.registro_86 = 1
   AND (coalesce(CAST(:uf AS text), '') = '' OR s.uf = CAST(:uf AS text))
   AND CAST(:saida AS text) = 'S'
   AND CAST(:registro_88_grf AS integer) = 1
   AND lpad(CASE WHEN length(trim(s.documento)) > 6 THEN right(trim(s.documento), 6) ELSE trim(s.documento) END,
            6, '0') IN (SELECT k.caracter FROM torva.clausula_in k WHERE k.chave = 3)
 ORDER BY i.data_aprovacao_documento NULLS FIRST, i.numero_re, s.data_emissao, s.documento, s.id_item_nota
