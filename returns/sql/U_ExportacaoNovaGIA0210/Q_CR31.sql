-- CR 31 of 02.10: the export declarations of the assessment's period, by the bill-of-lading date
-- or, when the assessment says so, by the clearance date; only invoiced orders whose output
-- belongs to the registration group and is not cancelled, denied or voided.
WITH apuracao AS (
  SELECT coalesce(a.utiliza_data_averbacao_1100, 0) AS averbacao FROM torva_fis.apuracao_icms a
  WHERE a.id_apuracao_icms = :id_apuracao_icms
)
SELECT re FROM (
SELECT DISTINCT coalesce(torva.so_numero(iv.numero_declaracao_exp), '0') AS re
FROM apuracao ap
JOIN torva_ven.invoice iv ON (CASE WHEN ap.averbacao = 1 THEN iv.data_averbacao_sd ELSE iv.data_bl END)
                             BETWEEN :data_inicial AND :data_final
JOIN torva_ven.ordem_venda ov ON ov.id_ordem_venda = iv.id_ordem_venda
LEFT JOIN torva_fis.pais pa ON pa.id_pais = ov.pais_destino
JOIN torva_ven.container co ON co.id_invoice = iv.id_invoice
JOIN torva_ven.pedido pe ON pe.sequencial_pedido = co.sequencial_pedido AND pe.situacao = 'F'
JOIN torva_mat.nota_saida ns ON ns.sequencial_pedido = pe.sequencial_pedido
WHERE EXISTS (SELECT 1 FROM torva_fis.v_nota_saida_icms s
              WHERE s.sequencial_nota_saida = ns.sequencial_nota_saida
                AND s.codigo_empresa IN (SELECT torva_fis.grupo_empresas(:codigo_empresa, 'R'))
                AND coalesce(s.cod_sit, '') NOT IN ('02', '03', '04', '05'))
) r
ORDER BY length(re), re
