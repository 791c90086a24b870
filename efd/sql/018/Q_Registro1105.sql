-- 1105: the items of the output invoices of the orders whose containers belong to the export
-- invoice, once per item however many of the invoice's containers the order has; cancelled and
-- voided documents only when the assessment counts them (014: always). The invoice and the product bind the
-- item's indirect-export purchases (1110) when the export is indirect (NAT_EXP 1).
WITH pais AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_invoice AS bigint[])) WITH ORDINALITY AS p(id, ordem)
), apuracao AS (
  SELECT coalesce(a.considera_nota_cancelada_1100, 0) AS canceladas, a.id_apuracao_icms
  FROM torva_fis.apuracao_icms a WHERE a.id_apuracao_icms = CAST(:id_apuracao_icms AS bigint)
), itens AS (
  SELECT DISTINCT p.ordem, p.id AS id_invoice, v.id_item_nota, v.modelo, v.serie, v.documento, v.chave_acesso,
         v.data_emissao, v.codigo_produto, a.id_apuracao_icms
  FROM pais p
  CROSS JOIN apuracao a
  JOIN torva_ven.container c ON c.id_invoice = p.id
  JOIN torva_mat.nota_saida ns ON ns.sequencial_pedido = c.sequencial_pedido
  -- Each order's invoice reads the view on its own (OFFSET 0 keeps the subquery): through the index.
  CROSS JOIN LATERAL (SELECT * FROM torva_fis.v_nota_saida_icms x WHERE x.sequencial_nota_saida = ns.sequencial_nota_saida OFFSET 0) v
  /*CANCELADAS-018(I)*/ WHERE a.canceladas = 1 OR v.cod_sit NOT IN ('02', '03', '04', '05') /*CANCELADAS-018(F)*/
)
SELECT '1105' AS reg,
       coalesce(nullif(trim(i.modelo), ''), '55') AS cod_mod,
       substr(i.serie, 1, 3) AS serie,
       substr(i.documento, 1, 9) AS num_doc,
       i.chave_acesso AS chv_nfe,
       torva_fis.efd_data(i.data_emissao) AS dt_doc,
       i.codigo_produto AS cod_item,
       i.id_invoice AS id_invoice,
       CASE WHEN EXISTS (SELECT 1 FROM torva_ven.container c
                         JOIN torva_ven.container_export_indireta x ON x.id_container = c.id_container
                         WHERE c.id_invoice = i.id_invoice AND x.exportacao_indireta = 1) THEN i.id_invoice END AS id_invoice_1110,
       i.codigo_produto AS codigo_produto,
       i.id_apuracao_icms AS id_apuracao_icms,
       i.ordem AS ordem_pai
FROM itens i
ORDER BY i.ordem, substr(i.documento, 1, 9), i.id_item_nota
