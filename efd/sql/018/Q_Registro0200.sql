-- 0200: one line per item the file names, by item code. Sources, in this order of preference
-- for an item met more than once (then the lowest document and item): the period's entry and
-- exit items (C100, C400, C500, D500) that are not cancelled and generate item registers (of
-- C100 only those C170 writes: not of an NFC-e, of a quantity; of C400 only in a profile-A
-- file, whose C470 names them), the items of the assets with a
-- CIAP entry in the period, the items D197 names (013 has no D197; a transport document has no
-- item lines of its own), the materials of the material list (key 6) and the principal
-- products of type-'P' materials of the item list (key 10). An item without product is 'M' + its
-- material code. After the written fields: the material code and, for the layouts that check
-- NCMs, whether the item lacks the NCM its type needs and the item's own description. UNID_INV
-- is the material's unit, else the document item's (015: the material's alone; 010, 009: the document
-- item's, else the product's, else the material's). COD_GEN is the item's genre, else its NCM's
-- first two digits (010, 009: the NCM's alone). A CEST of
-- '9999999' (no CEST) is blanked; 014 writes it as stored.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
-- The file's profile (IND_PERFIL of 0000): a coupon's items are C470's, which only profile A has;
-- an invoice's are C170's, which profile C has not.
perfil AS (SELECT coalesce(nullif(trim(e.perfil_efd), ''), 'B') AS ind_perfil FROM torva_fis.empresa e
           WHERE e.codigo_empresa = :codigo_empresa),
fontes AS (
  SELECT 1 AS fonte, v.id_nota_fiscal AS documento, v.id_item_nota AS item, v.codigo_produto, v.codigo_material,
         v.descricao, v.unidade_medida, v.ncm, v.aliquota_icms
  FROM pg_temp.efd_mes_itens v
  WHERE v.tipo_documento = 0 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.registro_efd IN ('C100', 'C400', 'C500', 'D500')
    AND (v.registro_efd <> 'C400' OR (SELECT p.ind_perfil FROM perfil p) = 'A')
    -- A bill's items are C510's, which only profile A has.
    AND (v.registro_efd <> 'C500' OR (SELECT p.ind_perfil FROM perfil p) = 'A')
    -- Profile C has no C170: of its invoices only the items C197 names, an input's rate
    -- differential under an adjustment code.
    AND (v.registro_efd <> 'C100' OR (SELECT p.ind_perfil FROM perfil p) <> 'C'
         OR (v.diferencial_aliquota_icms > 0/*SEM-C197(R) AND false SEM-C197(R)*/
             AND EXISTS (SELECT 1 FROM torva_fis.empresa e WHERE e.codigo_empresa = v.codigo_empresa AND e.gerar_registro_c197 = 1)
             AND /*AJUSTE-NOTA-018(I)*/coalesce(nullif(trim(v.cod_ajuste_difal), ''), /*AJUSTE-NOTA-018(F)*/(SELECT nullif(trim(c.codigo_ajuste_dif_aliquota), '') FROM torva_mat.categoria_nota_entrada c
                   WHERE c.sequencial_categoria_entrada = v.categoria)/*AJUSTE-NOTA-018(I)*/)/*AJUSTE-NOTA-018(F)*/ IS NOT NULL))
    AND v.cod_sit NOT IN ('02', '03', '04', '05')
    AND v.gerarregistroitem = 1
    AND (v.registro_efd <> 'C100' OR (/*MODELO65-018(I)*/coalesce(trim(v.modelo), '') <> '65' AND /*MODELO65-018(F)*/trunc(v.quantidade, 3) > 0))
    AND v.data_saida_entrada BETWEEN :data_inicial AND :data_final
  UNION ALL
  SELECT 2, v.id_nota_fiscal, v.id_item_nota, v.codigo_produto, v.codigo_material, v.descricao, v.unidade_medida,
         v.ncm, v.aliquota_icms
  FROM pg_temp.efd_mes_itens v
  WHERE v.tipo_documento = 1 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.registro_efd IN ('C100', 'C400', 'C500', 'D500')
    AND (v.registro_efd <> 'C400' OR (SELECT p.ind_perfil FROM perfil p) = 'A')
    -- A bill's items are C510's, which only profile A has.
    AND (v.registro_efd <> 'C500' OR (SELECT p.ind_perfil FROM perfil p) = 'A')
    -- Profile C has no C170: of its invoices only the items C197 names, an output's FUNDERSUL.
    AND (v.registro_efd <> 'C100' OR (SELECT p.ind_perfil FROM perfil p) <> 'C'
         /*FUNDERSUL-013(I)*/ OR (v.valor_fundersul > 0 AND v.data_emissao >= DATE '2019-03-01') /*FUNDERSUL-013(F)*/)
    -- An output bill as C500 lists it: of models 06, 28 and 29 only for a company of profile A.
    AND (v.registro_efd <> 'C500'
         /*PERFIL-016(I)*/ OR trim(v.modelo) NOT IN ('06', '28', '29') OR v.ind_perfil = 'A' /*PERFIL-016(F)*/
         /*PERFIL-015(R) OR coalesce(v.ind_perfil, ' ') <> 'B' PERFIL-015(R)*/)
    AND v.cod_sit NOT IN ('02', '03', '04', '05')
    AND v.gerarregistroitem = 1
    AND (v.registro_efd <> 'C100' OR (/*MODELO65-018(I)*/coalesce(trim(v.modelo), '') <> '65' AND /*MODELO65-018(F)*/trunc(v.quantidade, 3) > 0))
    AND v.data_emissao BETWEEN :data_inicial AND :data_final
  UNION ALL
  SELECT 3, it.id_nota_fiscal, it.id_item_nota, it.codigo_produto, coalesce(it.codigo_material, ie.codigo_material),
         it.descricao, it.unidade_medida, it.ncm, it.aliquota_icms
  FROM torva_fis.bem b
  JOIN torva_mat.item_entrada ie ON ie.sequencial_item_entrada = b.sequencial_item_entrada
  JOIN torva_nfe.item_nota it ON it.id_item_nota = ie.id_item_nota
  WHERE b.codigo_empresa IN (SELECT codigo_empresa FROM grupo)
    AND (b.data_baixa IS NULL OR b.data_baixa >= :data_inicial)
    AND EXISTS (SELECT 1 FROM torva_fis.conta_corrente_ciap cc
                WHERE cc.id_bem = b.id_bem AND cc.data_referencia BETWEEN :data_inicial AND :data_final)
  /*D197-018(I)*/
  UNION ALL
  -- The items D197 names: transport entries with a rate differential under an adjustment code,
  -- of a company that generates it, and transport outputs with FUNDERSUL, each with a book
  -- observation.
  SELECT 4, v.id_nota_fiscal, v.id_item_nota, v.codigo_produto, v.codigo_material, v.descricao, v.unidade_medida,
         v.ncm, v.aliquota_icms
  FROM pg_temp.efd_mes_itens v
  JOIN torva_fis.empresa e ON e.codigo_empresa = v.codigo_empresa AND e.gerar_registro_d197 = 1
  LEFT JOIN torva_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = v.categoria
  WHERE v.tipo_documento = 0 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.registro_efd = 'D100'
    AND v.cod_sit NOT IN ('02', '03', '04', '05')
    AND v.observacoes_livros = 1
    AND v.diferencial_aliquota_icms > 0
    AND /*AJUSTE-NOTA-018(I)*/coalesce(nullif(trim(v.cod_ajuste_difal), ''), /*AJUSTE-NOTA-018(F)*/nullif(trim(c.codigo_ajuste_dif_aliquota), '')/*AJUSTE-NOTA-018(I)*/)/*AJUSTE-NOTA-018(F)*/ IS NOT NULL
    AND v.data_saida_entrada BETWEEN :data_inicial AND :data_final
  UNION ALL
  SELECT 4, v.id_nota_fiscal, v.id_item_nota, v.codigo_produto, v.codigo_material, v.descricao, v.unidade_medida,
         v.ncm, v.aliquota_icms
  FROM pg_temp.efd_mes_itens v
  WHERE v.tipo_documento = 1 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.registro_efd = 'D100'
    AND v.cod_sit NOT IN ('02', '03', '04', '05')
    AND v.observacoes_livros = 1
    AND v.valor_fundersul > 0 AND v.data_emissao >= DATE '2019-03-01'
    AND v.data_emissao BETWEEN :data_inicial AND :data_final
  /*D197-018(F)*/
  UNION ALL
  SELECT 5, 0, 0, NULL, m.codigo_material, m.nome, m.codigo_unidade_medida, NULL, NULL
  FROM torva_mat.material m
  WHERE m.codigo_material IN (SELECT c.numero FROM torva.clausula_in c WHERE c.chave = 6)
  UNION ALL
  SELECT 6, 0, 0, p.codigo_produto, m.codigo_material, p.descricao, m.codigo_unidade_medida, NULL, NULL
  FROM torva_ven.produto p
  JOIN torva_mat.material m ON m.codigo_material = p.codigo_material AND m.tipo_material = 'P'
  WHERE p.principal = 1
    AND p.codigo_produto IN (SELECT c.caracter FROM torva.clausula_in c WHERE c.chave = 10)
),
-- The line each item is described by (the first by source, document and item), before its
-- product and material are looked up: once per item, not once per document line.
primeiras AS (
  SELECT DISTINCT ON (CASE WHEN nullif(trim(f.codigo_produto), '') IS NOT NULL THEN trim(f.codigo_produto)
                           ELSE 'M' || f.codigo_material END) f.*
  FROM fontes f
  WHERE f.codigo_produto IS NOT NULL OR f.codigo_material IS NOT NULL
  ORDER BY CASE WHEN nullif(trim(f.codigo_produto), '') IS NOT NULL THEN trim(f.codigo_produto)
                ELSE 'M' || f.codigo_material END, f.fonte, f.documento, f.item
),
completos AS (
  SELECT f.*,
         CASE WHEN nullif(trim(f.codigo_produto), '') IS NOT NULL THEN trim(f.codigo_produto)
              ELSE 'M' || f.codigo_material END AS cod_item,
         p.descricao AS descricao_produto, p.codigo_unidade_medida AS unidade_produto, p.codigo_barra, p.codigo_cest, m.nome AS nome_material,
         m.codigo_unidade_medida AS unidade_material, m.codigo_ex_ipi, m.codigo_lst, m.aliquota_icms_interno,
         t.codigo_tipo_efd, g.codigo AS codigo_genero,
         translate(coalesce(nullif(trim(f.ncm), ''), cp.codigo_ncm, cm.codigo_ncm), '. ', '') AS ncm_item
  FROM primeiras f
  LEFT JOIN LATERAL (SELECT p.* FROM torva_ven.produto p
                     WHERE p.codigo_produto = trim(f.codigo_produto)
                     ORDER BY p.principal DESC NULLS LAST, p.sequencial_produto LIMIT 1) p ON true
  LEFT JOIN torva_mat.material m ON m.codigo_material = coalesce(f.codigo_material, p.codigo_material)
  LEFT JOIN torva_fis.tipo_item_efd t ON t.id_tipo_item_efd = m.id_tipo_item_efd
  LEFT JOIN torva_fis.genero_item g ON g.id_genero_item = m.id_genero_item
  LEFT JOIN torva_fis.classificacao_fiscal cp ON cp.id_classificacao_fiscal = p.id_classificacao_fiscal
  LEFT JOIN torva_fis.classificacao_fiscal cm ON cm.id_classificacao_fiscal = m.id_classificacao_fiscal
  WHERE f.codigo_produto IS NOT NULL OR f.codigo_material IS NOT NULL
),
itens AS (
  SELECT DISTINCT ON (c.cod_item) c.*,
         coalesce(nullif(trim(c.codigo_tipo_efd), ''), CASE WHEN nullif(trim(c.codigo_produto), '') IS NULL THEN '07' ELSE '04' END) AS tipo_item
  FROM completos c
  ORDER BY c.cod_item, c.fonte, c.documento, c.item
)
SELECT '0200' AS reg,
       substr(i.cod_item, 1, 60) AS cod_item,
       substr(trim(torva.tira_acento(translate(coalesce(i.descricao_produto, i.nome_material, i.descricao),
                                               E'\r\n\t', ''))), 1, 250) AS descr_item,
       coalesce(substr(torva.retira_espacos(i.codigo_barra), 1, 250), ' ') AS cod_barra,
       ' ' AS cod_ant_item,
       substr(torva.retira_espacos(/*UNID-INV-018(I)*/ coalesce(i.unidade_material, i.unidade_medida) /*UNID-INV-018(F)*/
                                   /*UNID-INV-015(R) i.unidade_material UNID-INV-015(R)*/
                                   /*UNID-INV-010(R) coalesce(nullif(trim(i.unidade_medida), ''), i.unidade_produto, i.unidade_material) UNID-INV-010(R)*/),
              1, 6) AS unid_inv,
       i.tipo_item,
       CASE WHEN nullif(i.ncm_item, '') IS NULL THEN
              CASE WHEN i.tipo_item IN ('07', '08', '09', '10', '99') THEN ' '
                   ELSE translate(substr(coalesce('I' || i.codigo_material,
                                                  torva.tira_acento(coalesce(i.descricao_produto, i.descricao))), 1, 8), '. ', '')
              END
            /*NCM-99-018(I)*/WHEN i.ncm_item = '99999999' THEN ' '/*NCM-99-018(F)*/
            ELSE substr(i.ncm_item, 1, 8) END AS cod_ncm,
       coalesce(substr(trim(i.codigo_ex_ipi), 1, 3), ' ') AS ex_ipi,
       coalesce(/*GENERO-018(I)*/nullif(trim(i.codigo_genero), ''),/*GENERO-018(F)*/
                CASE WHEN i.ncm_item ~ '^[0-9]{2}' AND i.ncm_item <> '99999999' THEN substr(i.ncm_item, 1, 2) END, ' ') AS cod_gen,
       coalesce(substr(trim(i.codigo_lst), 1, 4), ' ') AS cod_lst,
       coalesce(torva_fis.efd_valor(coalesce(i.aliquota_icms_interno, i.aliquota_icms)), ' ') AS aliq_icms,
       CASE WHEN CAST(:data_inicial AS date) < (SELECT ct.inicio_vigencia_codigo_cest FROM torva.config_torva ct LIMIT 1) THEN ' '
            /*CEST-018(I)*/ WHEN translate(i.codigo_cest, '.', '') = '9999999' THEN ' ' /*CEST-018(F)*/
            ELSE coalesce(nullif(translate(trim(i.codigo_cest), '.', ''), ''), ' ') END AS cest,
       i.codigo_material,
       nullif(i.ncm_item, '') IS NULL AND i.tipo_item NOT IN ('07', '08', '09', '10', '99') AS sem_ncm,
       i.descricao AS descricao_item
FROM itens i
ORDER BY i.cod_item COLLATE "C"
