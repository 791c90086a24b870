-- 1100: the export invoices of the period, by bill-of-lading date or, when the assessment says
-- so, by registration date, of which a container belongs to an invoiced order of an output
-- invoice of the registration group (not cancelled or voided). NAT_EXP is 1 when a container of
-- the invoice is an indirect export. 013 writes NAT_EXP 0, and NRO_RE and DT_RE whatever the
-- declaration type. 010 and 009 write IND_DOC 0, the customer order as NRO_DE and the bill-of-lading
-- date as DT_DE. 008 needs the destination country and a note issued in the period.
WITH grupo AS (
  SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text)) AS codigo_empresa
), apuracao AS (
  SELECT coalesce(a.utiliza_data_averbacao_1100, 0) AS averbacao
  FROM torva_fis.apuracao_icms a WHERE a.id_apuracao_icms = CAST(:id_apuracao_icms AS bigint)
)
SELECT '1100' AS reg,
       /*DECLARACAO-EXP-018(I)*/i.tipo_declaracao_exp AS ind_doc,
       i.numero_declaracao_exp AS nro_de,
       torva_fis.efd_data(i.data_declaracao_exp) AS dt_de,/*DECLARACAO-EXP-018(F)*/
       /*DECLARACAO-EXP-010(R) 0 AS ind_doc, CAST(i.id_ordem_venda AS text) AS nro_de, torva_fis.efd_data(i.data_bl) AS dt_de,
       DECLARACAO-EXP-010(R)*/
       /*NATUREZA-018(I)*/CASE WHEN EXISTS (SELECT 1 FROM torva_ven.container c
                         JOIN torva_ven.container_export_indireta x ON x.id_container = c.id_container
                         WHERE c.id_invoice = i.id_invoice AND x.exportacao_indireta = 1) THEN 1 ELSE 0 END/*NATUREZA-018(F)*//*NATUREZA-013(R) 0 NATUREZA-013(R)*/ AS nat_exp,
       CASE WHEN /*DECLARACAO-018(I)*/i.tipo_declaracao_exp = 0/*DECLARACAO-018(F)*//*DECLARACAO-013(R) true DECLARACAO-013(R)*/ THEN substr(torva.so_numero(i.numero_re), 1, 12) END AS nro_re,
       CASE WHEN /*DECLARACAO-018(I)*/i.tipo_declaracao_exp = 0/*DECLARACAO-018(F)*//*DECLARACAO-013(R) true DECLARACAO-013(R)*/ THEN torva_fis.efd_data(i.data_bl) END AS dt_re,
       i.numero_bl AS chc_emb,
       torva_fis.efd_data(i.data_bl) AS dt_chc,
       torva_fis.efd_data(i.data_averbacao_sd) AS dt_avb,
       '10' AS tp_chc,
       coalesce(nullif(trim(p.codigo_siscomex), ''), substr(p.codigo_bacen, 1, 3)) AS pais,
       i.id_invoice AS id_invoice
FROM torva_ven.invoice i
CROSS JOIN apuracao a
LEFT JOIN torva_ven.ordem_venda o ON o.id_ordem_venda = i.id_ordem_venda
/*PAIS-018(I)*/LEFT /*PAIS-018(F)*/JOIN torva_fis.pais p ON p.id_pais = o.pais_destino
WHERE /*AVERBACAO-018(I)*/((a.averbacao = 0 AND /*AVERBACAO-018(F)*/i.data_bl BETWEEN :data_inicial AND :data_final/*AVERBACAO-018(I)*/)
       OR (a.averbacao = 1 AND i.data_averbacao_sd BETWEEN :data_inicial AND :data_final))/*AVERBACAO-018(F)*/
  AND EXISTS (SELECT 1
              FROM torva_ven.container c
              JOIN torva_ven.pedido pe ON pe.sequencial_pedido = c.sequencial_pedido AND pe.situacao = 'F'
              JOIN torva_mat.nota_saida ns ON ns.sequencial_pedido = pe.sequencial_pedido
              -- The output invoice as the output view has it (an item, a category of the fiscal
              -- book, the view's situation code), read from its tables by their keys: the view's
              -- other joins name nothing this needs.
              JOIN torva_nfe.nota_fiscal v ON v.id_nota_fiscal = ns.id_nota_fiscal AND v.tipo_documento = 1
              LEFT JOIN torva_ven.categoria_pedido cat
                ON cat.sequencial_categoria_pedido = coalesce(ns.sequencial_categoria_pedido, v.categoria)
              WHERE c.id_invoice = i.id_invoice
                AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
                AND coalesce(cat.livro_fiscal, 1) = 1
                AND EXISTS (SELECT 1 FROM torva_nfe.item_nota it WHERE it.id_nota_fiscal = v.id_nota_fiscal)
                AND CAST(coalesce(v.cod_sit, CASE WHEN v.situacao = 'C' THEN '02' WHEN v.situacao = 'G' THEN '04'
                                                  WHEN v.situacao = 'I' THEN '05' WHEN v.finalidade_emissao = 2 THEN '06'
                                                  ELSE '00' END) AS varchar(2)) NOT IN ('02', '03', '04', '05')
                /*EMISSAO-008(R) AND v.data_emissao BETWEEN ::data_inicial AND ::data_final EMISSAO-008(R)*/)
ORDER BY i.id_invoice
