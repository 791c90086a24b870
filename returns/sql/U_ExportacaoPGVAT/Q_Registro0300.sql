-- 0300: the goods of the file, one line per item code. Sources, in this order of preference for
-- a code met more than once (then the lowest document and item): the period's inputs (C100,
-- D100, C500, D500, not cancelled), outputs (C100, C400, C500, D100, D500, not cancelled), the
-- output items of the export invoices whose bill of lading and invoice lie in the period (their
-- code as the invoice has it), and the items of the assets with a CIAP entry in the period.
WITH fontes AS (
  SELECT 1 AS fonte, v.id_nota_fiscal AS documento, v.id_item_nota AS item,
         torva_fis.pgvat_codigo_item(v.codigo_produto, v.codigo_material) AS cod_merc,
         v.codigo_produto, v.codigo_material, v.cfop, v.descricao, v.unidade_medida, v.ncm
  FROM torva_fis.v_nota_entrada_icms v
  WHERE v.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
    AND v.data_saida_entrada BETWEEN :data_inicial AND :data_final
    AND v.registro_efd IN ('C100', 'D100', 'C500', 'D500')
    AND v.cod_sit <> '02'
  UNION ALL
  SELECT 2, v.id_nota_fiscal, v.id_item_nota, torva_fis.pgvat_codigo_item(v.codigo_produto, v.codigo_material),
         v.codigo_produto, v.codigo_material, v.cfop, v.descricao, v.unidade_medida, v.ncm
  FROM torva_fis.v_nota_saida_icms v
  WHERE v.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
    AND v.data_emissao BETWEEN :data_inicial AND :data_final
    AND v.registro_efd IN ('C100', 'C400', 'C500', 'D100', 'D500')
    AND v.cod_sit <> '02'
  UNION ALL
  SELECT 3, v.id_nota_fiscal, v.id_item_nota, trim(v.codigo_produto),
         v.codigo_produto, v.codigo_material, v.cfop, v.descricao, v.unidade_medida, v.ncm
  FROM torva_ven.invoice i
  JOIN torva_ven.ordem_venda o ON o.id_ordem_venda = i.id_ordem_venda
  JOIN torva_fis.pais pa ON pa.id_pais = o.pais_destino
  JOIN torva_ven.container c ON c.id_invoice = i.id_invoice
  JOIN torva_ven.pedido pe ON pe.sequencial_pedido = c.sequencial_pedido AND pe.situacao = 'F'
  JOIN torva_mat.nota_saida ns ON ns.sequencial_pedido = pe.sequencial_pedido
  JOIN torva_fis.v_nota_saida_icms v ON v.sequencial_nota_saida = ns.sequencial_nota_saida
  WHERE v.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
    AND i.data_bl BETWEEN :data_inicial AND :data_final
    AND v.data_emissao BETWEEN :data_inicial AND :data_final
    AND v.cod_sit NOT IN ('02', '03', '04', '05')
    AND nullif(trim(v.codigo_produto), '') IS NOT NULL
  UNION ALL
  SELECT 4, it.id_nota_fiscal, it.id_item_nota,
         torva_fis.pgvat_codigo_item(it.codigo_produto, coalesce(it.codigo_material, ie.codigo_material)),
         it.codigo_produto, coalesce(it.codigo_material, ie.codigo_material), it.cfop, it.descricao,
         it.unidade_medida, it.ncm
  FROM torva_fis.bem b
  JOIN torva_mat.item_entrada ie ON ie.sequencial_item_entrada = b.sequencial_item_entrada
  JOIN torva_nfe.item_nota it ON it.id_item_nota = ie.id_item_nota
  WHERE b.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
    AND (b.data_baixa IS NULL OR b.data_baixa NOT BETWEEN :data_inicial AND :data_final)
    AND EXISTS (SELECT 1 FROM torva_fis.conta_corrente_ciap cc
                WHERE cc.id_bem = b.id_bem AND cc.data_referencia BETWEEN :data_inicial AND :data_final)
),
itens AS (
  SELECT DISTINCT ON (f.cod_merc) f.*,
         lpad(trunc(f.cfop)::text, 4, '0') AS cfop4,
         p.descricao AS descricao_produto, m.nome AS nome_material,
         coalesce(f.codigo_material, p.codigo_material) AS material,
         coalesce(nullif(trim(f.unidade_medida), ''), m.codigo_unidade_medida) AS unidade,
         coalesce(nullif(trim(t.codigo_tipo_efd), ''),
                  CASE WHEN nullif(trim(f.codigo_produto), '') IS NULL THEN '07' ELSE '04' END) AS tipo_item,
         nullif(translate(coalesce(nullif(trim(f.ncm), ''), cp.codigo_ncm, cm.codigo_ncm), '. ', ''), '') AS ncm_item
  FROM fontes f
  LEFT JOIN LATERAL (SELECT p.* FROM torva_ven.produto p
                     WHERE p.codigo_produto = trim(f.codigo_produto)
                     ORDER BY p.principal DESC NULLS LAST, p.sequencial_produto LIMIT 1) p ON true
  LEFT JOIN torva_mat.material m ON m.codigo_material = coalesce(f.codigo_material, p.codigo_material)
  LEFT JOIN torva_fis.tipo_item_efd t ON t.id_tipo_item_efd = m.id_tipo_item_efd
  LEFT JOIN torva_fis.classificacao_fiscal cp ON cp.id_classificacao_fiscal = p.id_classificacao_fiscal
  LEFT JOIN torva_fis.classificacao_fiscal cm ON cm.id_classificacao_fiscal = m.id_classificacao_fiscal
  WHERE f.cod_merc IS NOT NULL
  ORDER BY f.cod_merc, f.fonte, f.documento, f.item
)
SELECT '0300' AS reg,
       i.cod_merc,
       CASE WHEN i.cfop4 IN ('1306', '1356', '2306', '2356', '3356') THEN NULL
            WHEN i.ncm_item IS NULL AND i.tipo_item NOT IN ('07', '08', '09', '10', '99')
              THEN nullif(substr(translate(coalesce('I' || i.material::text,
                                                    torva.tira_acento(coalesce(i.descricao_produto, i.nome_material, i.descricao))),
                                           '. ', ''), 1, 8), '')
            WHEN i.ncm_item IS NULL THEN NULL
            WHEN i.ncm_item ~ '^[0-9]+$' THEN substr(lpad(i.ncm_item, 8, '0'), 1, 8)
            ELSE nullif(substr(i.ncm_item, 1, 8), '') END AS cod_ncm,
       CASE WHEN i.cfop4 IN ('1356', '2356', '3356') THEN 'SERVIÇO DE TRANSPORTE'
            WHEN i.cfop4 IN ('1306', '2306') THEN 'SERVIÇO DE COMUNICAÇÃO'
            ELSE nullif(substr(trim(torva.tira_acento(translate(coalesce(i.descricao_produto, i.nome_material, i.descricao),
                                                                 E'\r\n\t', ''))), 1, 250), '') END AS descricao,
       CASE WHEN i.cfop4 IN ('1306', '1356', '2306', '2356', '3356') THEN NULL
            ELSE nullif(substr(replace(i.unidade, ' ', ''), 1, 6), '') END AS unidade
FROM itens i
ORDER BY i.cod_merc COLLATE "C"
