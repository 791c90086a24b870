-- 1100: the export invoices shipped in the period (bill-of-lading date), whose containers hold an
-- order closed ('F') with an output document of a listed company; 002 by the sales order's
-- company alone. The three dates are the bill of lading's; the country its SISCOMEX code, else
-- the first three characters of its BACEN code (the field has three; the country's own code has
-- more). id_invoice binds 1105.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g)
SELECT '1100' AS reg, '0' AS ind_doc, ov.id_ordem_venda AS nro_de, torva_fis.efd_data(iv.data_bl) AS dt_de,
       '0' AS nat_exp, left(torva.so_numero(iv.numero_re), 12) AS nro_re, torva_fis.efd_data(iv.data_bl) AS dt_re,
       iv.numero_bl AS chc_emb, torva_fis.efd_data(iv.data_bl) AS dt_chc, torva_fis.efd_data(iv.data_averbacao_sd) AS dt_avb,
       '10' AS tp_chc,
       coalesce(pa.codigo_siscomex, left(pa.codigo_bacen, 3)) AS pais,
       iv.id_invoice
FROM torva_ven.invoice iv
JOIN torva_ven.ordem_venda ov ON ov.id_ordem_venda = iv.id_ordem_venda
JOIN torva_fis.pais pa ON pa.id_pais = ov.pais_destino
WHERE iv.data_bl BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
  /*EXPORTACAO-004(I)*/
  AND EXISTS (SELECT 1
              FROM torva_ven.container c
              JOIN torva_ven.pedido pe ON pe.sequencial_pedido = c.sequencial_pedido
              JOIN torva_mat.nota_saida ns ON ns.sequencial_pedido = pe.sequencial_pedido
              JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal
              WHERE c.id_invoice = iv.id_invoice AND pe.situacao = 'F'
                AND ns.codigo_empresa IN (SELECT codigo_empresa FROM lista))
  /*EXPORTACAO-004(F)*/
  /*EXPORTACAO-002(R)
  AND ov.codigo_empresa IN (SELECT codigo_empresa FROM lista)
  AND EXISTS (SELECT 1
              FROM torva_ven.container c
              JOIN torva_ven.pedido pe ON pe.sequencial_pedido = c.sequencial_pedido
              WHERE c.id_invoice = iv.id_invoice AND pe.situacao = 'F')
  EXPORTACAO-002(R)*/
ORDER BY iv.id_invoice
