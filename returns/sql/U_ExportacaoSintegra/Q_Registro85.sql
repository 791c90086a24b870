-- Type 85: the exports of the period: output documents flagged for it whose order was packed in
-- a container with an export invoice of a sales order, one row per export data and document
-- (the containers of one invoice give one row). Nothing in GRF mode (the flag bound here is the
-- non-GRF one).
SELECT i.numero_sd, i.data_sd, i.numero_re, i.data_aprovacao_documento, i.numero_bl, i.data_bl,
       p.codigo_bacen, i.data_averbacao_sd, s.documento, s.data_emissao AS data, s.serie, s.modelo
  FROM torva_fis.v_nota_saida_icms s
  JOIN torva_mat.nota_saida ns ON ns.sequencial_nota_saida = s.sequencial_nota
  JOIN torva_ven.container c ON c.sequencial_pedido = ns.sequencial_pedido
  JOIN torva_ven.invoice i ON i.id_invoice = c.id_invoice
  JOIN torva_ven.ordem_venda o ON o.id_ordem_venda = i.id_ordem_venda
  LEFT JOIN torva_fis.pais p ON p.id_pais = o.pais_destino
 WHERE s.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
   AND s.data_emissao BETWEEN :data_inicial AND :data_final
   AND s.registro_85 = 1
   AND (coalesce(CAST(:uf AS text), '') = '' OR s.uf = CAST(:uf AS text))
   AND CAST(:saida AS text) = 'S'
   AND CAST(:registro_88_grf AS integer) = 1
 GROUP BY i.numero_sd, i.data_sd, i.numero_re, i.data_aprovacao_documento, i.numero_bl, i.data_bl, p.codigo_bacen,
          i.data_averbacao_sd, s.documento, s.data_emissao, s.serie, s.modelo
 ORDER BY i.data_sd NULLS FIRST, i.numero_sd, s.data_emissao, s.documento, s.serie
