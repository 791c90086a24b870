-- 0200: the items of the period. Exits: items of consumer invoices (C321, C370), of invoices (C170),
-- of exports by their bill of lading, of fiscal printers (C470), the inventory's products
-- (key 10) and the freight service collected in MT; their rows of one item merged, the highest
-- rate kept. Entries: items of invoices (C170) and of MT producers (1400), the inventory's
-- materials (key 10), the transport services without items and the assets with a CIAP entry;
-- an entry without NCM takes the highest NCM of its material's products. One row per item
-- code: exits first, then by branch, description and unit. The inventory unit is the material's
-- (the unit of its stock, of H010 and of its conversions), else the item's. Codes by torva_fis.efd_item_saida and
-- efd_item_entrada; codigo_material (not written) is read by the NCM check.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
perfil AS (
  SELECT /*PERFIL-004(I)*/ coalesce((SELECT nullif(trim(e.perfil_efd), '') FROM torva_fis.empresa e
                                     WHERE e.codigo_empresa = CAST(:codigo_empresa AS integer)), 'B') /*PERFIL-004(F)*/
         /*PERFIL-002(R) 'B' PERFIL-002(R)*/ AS ind_perfil
),
saidas AS NOT MATERIALIZED (
  -- The consumer invoices' items of the group the file's profile writes (C321 under C300 in B,
  -- none in C; C370 under C350 in A); the fiscal printers' (C470) in A.
  SELECT it.id_item_nota, it.codigo_produto, it.codigo_material AS material_item, it.descricao, it.ncm,
         it.unidade_medida, it.cfop, it.total_item, it.aliquota_icms, nf.origem, nf.emitente, nf.situacao,
         ca.efd_registro0200 AS r0200,
         -- A profile-C file has no C170: its items are no 0200's.
         CASE WHEN (SELECT ind_perfil FROM perfil) <> 'C' THEN ca.efd_registroc170 ELSE 0 END AS rc170,
         CASE WHEN (SELECT ind_perfil FROM perfil) = 'B' AND ca.efd_registroc300 = 1 THEN ca.efd_registroc321 ELSE 0 END AS rc321,
         CASE WHEN (SELECT ind_perfil FROM perfil) = 'A' AND ca.efd_registroc350 = 1 THEN ca.efd_registroc370 ELSE 0 END AS rc370,
         CASE WHEN (SELECT ind_perfil FROM perfil) = 'A' THEN ca.efd_registroc400 ELSE 0 END AS rc400,
         CASE WHEN trim(md.codigo) IN ('01', '1B', '04', '55') THEN trim(md.codigo) ELSE '55' END AS modelo
  FROM pg_temp.efd_notas_mes nf
  JOIN pg_temp.efd_itens_mes it ON it.id_nota_fiscal = nf.id_nota_fiscal
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  LEFT JOIN torva_fis.modelo_documento_efd md ON md.id_modelo_documento_efd = ca.id_modelo_documento_efd
  WHERE nf.tipo_documento = 1
    AND nf.efd_emitida
    AND ca.livro_fiscal = 1 AND ca.efd_registro0200 = 1
    AND coalesce(nf.situacao, ' ') NOT IN ('C', 'G')
    -- What the notes alone tell of the branches below, so that only the notes that can pass have
    -- their items read.
    AND ((ca.efd_registroc300 = 1 AND ca.efd_registroc321 = 1) OR (ca.efd_registroc350 = 1 AND ca.efd_registroc370 = 1)
         OR (ca.efd_registroc170 = 1
             AND (CASE WHEN trim(md.codigo) IN ('01', '1B', '04', '55') THEN trim(md.codigo) ELSE '55' END <> '55'
                  OR nf.emitente = 1))
         OR ca.efd_registroc400 = 1)
),
exportadas AS (
  -- Exits shipped in the period by the bill of lading of their invoice.
  SELECT DISTINCT it.id_item_nota, it.codigo_produto, it.codigo_material AS material_item, it.descricao, it.ncm,
         it.unidade_medida, it.aliquota_icms, nf.origem
  FROM torva_mat.nota_saida ns
  JOIN torva_ven.container co ON co.sequencial_pedido = ns.sequencial_pedido
  JOIN torva_ven.invoice iv ON iv.id_invoice = co.id_invoice
  JOIN torva_ven.ordem_venda ov ON ov.id_ordem_venda = iv.id_ordem_venda
  JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal
  JOIN torva_nfe.item_nota it ON it.id_nota_fiscal = nf.id_nota_fiscal
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  WHERE iv.data_bl BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND ca.livro_fiscal = 1 AND ca.efd_registro0200 = 1
    AND coalesce(nf.situacao, ' ') NOT IN ('C', 'G')
    /*EXPORTACAO-004(I)*/
    AND EXISTS (SELECT 1
                FROM torva_ven.container c2
                JOIN torva_ven.pedido pe ON pe.sequencial_pedido = c2.sequencial_pedido
                JOIN torva_mat.nota_saida n2 ON n2.sequencial_pedido = pe.sequencial_pedido
                WHERE c2.id_invoice = iv.id_invoice AND pe.situacao = 'F'
                  AND n2.codigo_empresa IN (SELECT codigo_empresa FROM lista))
    /*EXPORTACAO-004(F)*/
    /*EXPORTACAO-002(R)
    AND ov.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    EXPORTACAO-002(R)*/
),
itens_saida AS (
  SELECT 1 AS ramo, s.*, 'A' AS forma, 'M' AS unidade_primeiro FROM saidas s
  WHERE (s.rc321 = 1 OR s.rc370 = 1) AND to_char(trunc(s.cfop), 'FM0000') LIKE '5%' AND s.total_item > 0
  UNION ALL
  SELECT 3, s.*, 'B', 'M' FROM saidas s
  WHERE s.rc170 = 1 AND (s.modelo <> '55' OR s.emitente = 1)
  UNION ALL
  SELECT 4, e.id_item_nota, e.codigo_produto, e.material_item, e.descricao, e.ncm, e.unidade_medida, NULL, NULL,
         e.aliquota_icms, e.origem, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, 'B', 'M'
  FROM exportadas e
  /*ECF-004(I)*/
  UNION ALL
  SELECT 5, s.*, 'B', 'M' FROM saidas s
  WHERE s.rc400 = 1 AND s.total_item > 0
    AND NOT EXISTS (SELECT 1 FROM torva_ven.produto p WHERE p.codigo_produto = s.codigo_produto AND coalesce(p.principal, 0) <> 1)
  /*ECF-004(F)*/
),
ramos_saida AS (
  SELECT i.ramo,
         /*CODIGO-004(I)*/
         torva_fis.efd_item_saida(i.forma, coalesce(mp.tipo_material, mi.tipo_material), i.codigo_produto,
                                  coalesce(mp.codigo_material, mi.codigo_material), p.codigo_produto, i.id_item_nota) AS cod_item,
         /*CODIGO-004(F)*/
         /*CODIGO-003(R)
         torva_fis.efd_item_p(p.codigo_produto, i.codigo_produto, i.id_item_nota) AS cod_item,
         CODIGO-003(R)*/
         torva_fis.efd_nome(coalesce(p.descricao, i.descricao)) AS descr_item,
         torva.retira_espacos(p.codigo_barra) AS cod_barra,
         torva.retira_espacos(trim(CASE WHEN i.unidade_primeiro = 'M' THEN coalesce(mp.codigo_unidade_medida, i.unidade_medida)
                                        ELSE coalesce(i.unidade_medida, mp.codigo_unidade_medida) END)) AS unid_inv,
         coalesce(torva.retira_espacos(trim(ti.codigo_tipo_efd)),
                  CASE WHEN p.sequencial_produto IS NOT NULL THEN '04' WHEN i.origem = 'FE' THEN '01' ELSE '07' END) AS tipo_item,
         torva_fis.efd_ncm(coalesce(nullif(trim(i.ncm), ''), cf.codigo_ncm)) AS cod_ncm,
         coalesce(mp.codigo_ex_ipi, mi.codigo_ex_ipi) AS ex_ipi,
         torva.retira_espacos(ge.codigo) AS cod_gen,
         coalesce(mp.codigo_lst, mi.codigo_lst) AS cod_lst,
         i.aliquota_icms AS aliq,
         coalesce(mp.codigo_material, mi.codigo_material) AS codigo_material
  FROM itens_saida i
  LEFT JOIN torva_ven.produto p ON p.codigo_produto = i.codigo_produto
  LEFT JOIN torva_mat.material mp ON mp.codigo_material = p.codigo_material
  LEFT JOIN torva_mat.material mi ON mi.codigo_material = i.material_item
  LEFT JOIN torva_fis.tipo_item_efd ti ON ti.id_tipo_item_efd = coalesce(mp.id_tipo_item_efd, mi.id_tipo_item_efd)
  LEFT JOIN torva_fis.genero_item ge ON ge.id_genero_item = coalesce(mp.id_genero_item, mi.id_genero_item)
  LEFT JOIN torva_fis.classificacao_fiscal cf ON cf.id_classificacao_fiscal = p.id_classificacao_fiscal
  UNION ALL
  -- The inventory's products.
  SELECT 2, /*INVENTARIO-004(I)*/ p.codigo_produto, torva_fis.efd_nome(m.nome), /*INVENTARIO-004(F)*/
         /*INVENTARIO-003(R)
         'P' || p.codigo_produto, torva_fis.efd_nome(p.descricao),
         INVENTARIO-003(R)*/
         torva.retira_espacos(p.codigo_barra), torva.retira_espacos(trim(m.codigo_unidade_medida)),
         coalesce(torva.retira_espacos(trim(ti.codigo_tipo_efd)), '04'), torva_fis.efd_ncm(cf.codigo_ncm),
         m.codigo_ex_ipi, torva.retira_espacos(ge.codigo), m.codigo_lst, m.aliquota_icms_interno, m.codigo_material
  FROM torva_ven.produto p
  JOIN torva_mat.material m ON m.codigo_material = p.codigo_material
  LEFT JOIN torva_fis.tipo_item_efd ti ON ti.id_tipo_item_efd = m.id_tipo_item_efd
  LEFT JOIN torva_fis.genero_item ge ON ge.id_genero_item = m.id_genero_item
  LEFT JOIN torva_fis.classificacao_fiscal cf ON cf.id_classificacao_fiscal = p.id_classificacao_fiscal
  WHERE /*INVENTARIO-004(I)*/ p.codigo_produto /*INVENTARIO-004(F)*/
        /*INVENTARIO-003(R) 'P' || p.codigo_produto INVENTARIO-003(R)*/
        IN (SELECT c.caracter FROM torva.clausula_in c WHERE c.chave = 10)
    /*INVENTARIO-004(I)*/
    AND m.tipo_material = 'P' AND p.principal = 1
    /*INVENTARIO-004(F)*/
  /*FRETE-MT-004(I)*/
  UNION ALL
  -- The freight service collected in MT (1400).
  SELECT 6, 'SERVICO TRANSPORTE', 'SERVICO TRANSPORTE', NULL, 'UN', '09', NULL, NULL, '00', NULL, NULL, NULL
  WHERE EXISTS (SELECT 1
                FROM torva_mat.nota_saida ns
                JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
                JOIN torva_pec.frete_ctrc fr ON fr.sequencial_nota_saida_frete = ns.sequencial_nota_saida
                JOIN torva_fin.cidade ci ON ci.id_cidade = fr.id_cidade_coleta
                WHERE ns.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM lista))
                  AND ns.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
                  AND coalesce(ns.situacao, ' ') <> 'C' AND ci.uf = 'MT'
                  AND ca.livro_fiscal = 1 AND ca.efd_registro0200 = 1 AND ca.efd_registro1400 = 1)
  /*FRETE-MT-004(F)*/
),
parte_saida AS (
  SELECT min(r.ramo) AS ramo, r.cod_item, r.descr_item, r.cod_barra, r.unid_inv, r.tipo_item, r.cod_ncm, r.ex_ipi,
         r.cod_gen, r.cod_lst, max(r.aliq) AS aliq, r.codigo_material
  FROM ramos_saida r
  GROUP BY r.cod_item, r.descr_item, r.cod_barra, r.unid_inv, r.tipo_item, r.cod_ncm, r.ex_ipi, r.cod_gen, r.cod_lst,
           r.codigo_material
),
entradas AS NOT MATERIALIZED (
  SELECT it.id_item_nota, it.codigo_produto, it.codigo_material AS material_item, it.descricao, it.ncm,
         it.unidade_medida, it.aliquota_icms, nf.origem, nf.emitente, nf.situacao, nf.inscricao_estadual_dest,
         en.rg_inscricao AS inscricao_participante,
         nf.uf_dest, ca.nota_complemento, ca.efd_registroc100 AS rc100,
         CASE WHEN (SELECT ind_perfil FROM perfil) <> 'C' THEN ca.efd_registroc170 ELSE 0 END AS rc170,
         ca.efd_registro1400 AS r1400,
         CASE WHEN trim(md.codigo) IN ('01', '1B', '04', '55') THEN trim(md.codigo) ELSE '55' END AS modelo
  FROM pg_temp.efd_notas_mes nf
  JOIN pg_temp.efd_itens_mes it ON it.id_nota_fiscal = nf.id_nota_fiscal
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  LEFT JOIN torva_fis.modelo_documento_efd md ON md.id_modelo_documento_efd = ca.id_modelo_documento_efd
  LEFT JOIN torva_ven.entidade en ON en.id_entidade = nf.id_entidade_dest
  WHERE nf.tipo_documento = 0
    AND nf.efd_lancada
    AND ca.livro_fiscal = 1 AND ca.efd_registro0200 = 1
),
itens_entrada AS (
  SELECT 12 AS ramo, e.*, 'M' AS unidade_primeiro
  FROM entradas e
  WHERE e.rc100 = 1 AND e.rc170 = 1 AND coalesce(e.situacao, ' ') NOT IN ('C', 'G')
    AND (e.modelo <> '55' OR e.emitente = 1)
  /*PRODUTOR-004(I)*/
  UNION ALL
  SELECT 13, e.*, 'M' FROM entradas e
  WHERE e.r1400 = 1 AND e.origem = 'FE' AND torva_fis.efd_sem_inscricao(e.inscricao_estadual_dest, e.inscricao_participante)
    AND e.uf_dest = 'MT'
    AND coalesce(e.situacao, ' ') <> 'C' AND NOT coalesce(e.situacao = 'G' AND e.emitente = 0, false)
  /*PRODUTOR-004(F)*/
),
ramos_entrada AS (
  SELECT i.ramo,
         /*CODIGO-004(I)*/
         torva_fis.efd_item_entrada(i.origem, m.tipo_material, i.codigo_produto, m.codigo_material) AS cod_item,
         /*CODIGO-004(F)*/
         /*CODIGO-003(R)
         torva_fis.efd_item_m(m.codigo_material, i.codigo_produto) AS cod_item,
         CODIGO-003(R)*/
         torva_fis.efd_nome(coalesce(m.nome, i.descricao)) AS descr_item,
         torva.retira_espacos(m.codigo_barra) AS cod_barra,
         torva.retira_espacos(trim(CASE WHEN i.unidade_primeiro = 'M' THEN coalesce(m.codigo_unidade_medida, i.unidade_medida)
                                        ELSE coalesce(i.unidade_medida, m.codigo_unidade_medida) END)) AS unid_inv,
         coalesce(torva.retira_espacos(trim(ti.codigo_tipo_efd)),
                  CASE /*COMPLEMENTO-003(I)*/ WHEN i.origem = 'FE' AND i.nota_complemento = 1 THEN '99' /*COMPLEMENTO-003(F)*/
                       WHEN i.origem = 'FE' THEN '01'
                       WHEN i.ramo = 13 THEN '01' ELSE '07' END) AS tipo_item,
         torva_fis.efd_ncm(coalesce(nullif(trim(i.ncm), ''), cf.codigo_ncm)) AS cod_ncm,
         m.codigo_ex_ipi AS ex_ipi, torva.retira_espacos(ge.codigo) AS cod_gen, m.codigo_lst AS cod_lst,
         i.aliquota_icms AS aliq, m.codigo_material
  -- Each distinct item once: the month repeats a few materials over thousands of lines, and
  -- their codes and names are worked out from these columns alone.
  FROM (SELECT DISTINCT e.ramo, e.origem, e.codigo_produto, e.material_item, e.descricao, e.unidade_primeiro,
               e.unidade_medida, e.nota_complemento, e.ncm, e.aliquota_icms
        FROM itens_entrada e) i
  JOIN torva_mat.material m ON m.codigo_material = i.material_item
  LEFT JOIN torva_fis.tipo_item_efd ti ON ti.id_tipo_item_efd = m.id_tipo_item_efd
  LEFT JOIN torva_fis.genero_item ge ON ge.id_genero_item = m.id_genero_item
  LEFT JOIN torva_fis.classificacao_fiscal cf ON cf.id_classificacao_fiscal = m.id_classificacao_fiscal
  UNION ALL
  -- The inventory's materials.
  SELECT 11, 'M' || m.codigo_material::text, torva_fis.efd_nome(m.nome), torva.retira_espacos(m.codigo_barra),
         torva.retira_espacos(trim(m.codigo_unidade_medida)), coalesce(torva.retira_espacos(trim(ti.codigo_tipo_efd)), '07'),
         torva_fis.efd_ncm(cf.codigo_ncm), m.codigo_ex_ipi, torva.retira_espacos(ge.codigo), m.codigo_lst,
         m.aliquota_icms_interno, m.codigo_material
  FROM torva_mat.material m
  LEFT JOIN torva_fis.tipo_item_efd ti ON ti.id_tipo_item_efd = m.id_tipo_item_efd
  LEFT JOIN torva_fis.genero_item ge ON ge.id_genero_item = m.id_genero_item
  LEFT JOIN torva_fis.classificacao_fiscal cf ON cf.id_classificacao_fiscal = m.id_classificacao_fiscal
  WHERE 'M' || m.codigo_material::text IN (SELECT c.caracter FROM torva.clausula_in c WHERE c.chave = 10)
    /*INVENTARIO-004(I)*/
    AND m.tipo_material = 'M'
    AND NOT EXISTS (SELECT 1 FROM torva_ven.produto p WHERE p.codigo_material = m.codigo_material AND coalesce(p.principal, 0) <> 1)
    /*INVENTARIO-004(F)*/
  UNION ALL
  -- The transport services without items, issued or received (D110's line, none in profile C).
  SELECT 14, 'SERVICO TRANSPORTE', 'SERVICO TRANSPORTE', NULL, 'UN', '09', NULL, NULL, '00', NULL, NULL, NULL
  WHERE (SELECT ind_perfil FROM perfil) <> 'C' AND (EXISTS (SELECT 1
                FROM torva_mat.nota_saida ns
                JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
                LEFT JOIN torva_fis.modelo_documento_efd md ON md.id_modelo_documento_efd = ca.id_modelo_documento_efd
                WHERE ns.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM lista))
                  AND ns.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
                  AND coalesce(ns.situacao, ' ') NOT IN ('C', 'G') AND trim(md.codigo) = '07'
                  AND ca.livro_fiscal = 1 AND ca.efd_registrod100 = 1 AND ca.efd_registrod110 = 1 AND ca.efd_registro0200 = 1
                  AND NOT EXISTS (SELECT 1 FROM torva_mat.item_nota_servico s WHERE s.sequencial_nota_saida = ns.sequencial_nota_saida))
     OR EXISTS (SELECT 1
                FROM torva_mat.nota_entrada ne
                JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
                LEFT JOIN torva_fis.modelo_documento_efd md ON md.id_modelo_documento_efd = ca.id_modelo_documento_efd
                WHERE ne.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM lista))
                  AND ne.data_livro BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
                  AND coalesce(ne.situacao, ' ') NOT IN ('C', 'G') AND trim(md.codigo) = '07'
                  AND ca.livro_fiscal = 1 AND ca.efd_registrod100 = 1 AND ca.efd_registrod110 = 1 AND ca.efd_registro0200 = 1
                  AND NOT EXISTS (SELECT 1 FROM torva_mat.item_entrada s WHERE s.sequencial_nota_entrada = ne.sequencial_nota_entrada)))
  UNION ALL
  -- The assets with a CIAP entry in the period, not written off in it, and every asset item of
  -- an entry note through which an asset with a CIAP entry in the period was bought, which G140
  -- names (004; 002 and 003 have no block G, so no register names them).
  SELECT DISTINCT 15,
         CASE WHEN m.tipo_material = 'P' THEN p.codigo_produto ELSE 'M' || m.codigo_material::text END,
         torva_fis.efd_nome(m.nome), torva.retira_espacos(p.codigo_barra), torva.retira_espacos(trim(m.codigo_unidade_medida)),
         coalesce(torva.retira_espacos(trim(ti.codigo_tipo_efd)), '04'), torva_fis.efd_ncm(coalesce(cp.codigo_ncm, cm.codigo_ncm)),
         m.codigo_ex_ipi, torva.retira_espacos(ge.codigo), m.codigo_lst, m.aliquota_icms_interno, m.codigo_material
  FROM torva_fis.bem b
  JOIN torva_mat.item_entrada ie ON ie.sequencial_item_entrada = b.sequencial_item_entrada
  JOIN torva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = ie.sequencial_nota_entrada
  JOIN torva_mat.material m ON m.codigo_material = ie.codigo_material
  LEFT JOIN torva_ven.produto p ON p.codigo_material = m.codigo_material AND p.principal = 1
  LEFT JOIN torva_fis.tipo_item_efd ti ON ti.id_tipo_item_efd = m.id_tipo_item_efd
  LEFT JOIN torva_fis.genero_item ge ON ge.id_genero_item = m.id_genero_item
  LEFT JOIN torva_fis.classificacao_fiscal cp ON cp.id_classificacao_fiscal = p.id_classificacao_fiscal
  LEFT JOIN torva_fis.classificacao_fiscal cm ON cm.id_classificacao_fiscal = m.id_classificacao_fiscal
  WHERE ne.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM lista)) AND /*BEM-003(R) false AND BEM-003(R)*/
        -- Both sets are worked out once (hashed), not per asset.
        ((b.data_baixa IS NULL OR b.data_baixa NOT BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))
         AND b.id_bem IN (SELECT cc.id_bem FROM torva_fis.conta_corrente_ciap cc
                          WHERE cc.data_referencia BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))
         OR ne.sequencial_nota_entrada IN (
              SELECT i2.sequencial_nota_entrada
              FROM torva_fis.conta_corrente_ciap cc
              JOIN torva_fis.bem b2 ON b2.id_bem = cc.id_bem
              JOIN torva_mat.item_entrada i2 ON i2.sequencial_item_entrada = b2.sequencial_item_entrada
              WHERE cc.data_referencia BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
                AND b2.codigo_empresa IN (SELECT codigo_empresa FROM lista)))
),
parte_entrada AS (
  SELECT DISTINCT r.ramo, r.cod_item, r.descr_item, r.cod_barra, r.unid_inv, r.tipo_item,
         coalesce(r.cod_ncm, (SELECT torva_fis.efd_ncm(max(cf.codigo_ncm))
                              FROM torva_ven.produto p
                              JOIN torva_fis.classificacao_fiscal cf ON cf.id_classificacao_fiscal = p.id_classificacao_fiscal
                              WHERE p.codigo_material = r.codigo_material)) AS cod_ncm,
         r.ex_ipi, r.cod_gen, r.cod_lst, r.aliq, r.codigo_material
  FROM ramos_entrada r
)
SELECT '0200' AS reg, x.cod_item, x.descr_item, x.cod_barra, NULL::text AS cod_ant_item, x.unid_inv, x.tipo_item,
       x.cod_ncm, x.ex_ipi, x.cod_gen, x.cod_lst,
       CASE WHEN x.cod_item = 'SERVICO TRANSPORTE' THEN '0' ELSE torva_fis.efd_valor(coalesce(x.aliq, 0)) END AS aliq_icms,
       x.codigo_material
FROM (SELECT DISTINCT ON (t.cod_item) t.*
      FROM (SELECT * FROM parte_saida UNION ALL SELECT * FROM parte_entrada) t
      WHERE t.cod_item IS NOT NULL
      ORDER BY t.cod_item, t.ramo, t.descr_item, t.unid_inv, t.aliq DESC NULLS LAST) x
ORDER BY x.cod_item
