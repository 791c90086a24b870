-- 0190: the units of the period's items as 0200 lists them, so that each is cited: exit items of
-- consumer invoices (C321 under C300 in profile B, C370 under C350 in A), of invoices
-- (C100/C170) and of fiscal printers (C470, profile A), entry items of invoices (so every unit a
-- 0220 line converts, which is one of theirs) and the units of those items' materials (0200's
-- UNID_INV), the units of the inventory (key 11), 'UN' of the transport services without items and
-- (004) of the MT freight and producer entries (1400) and of the asset items G140 names. Distinct
-- rows.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
perfil AS (
  SELECT /*PERFIL-004(I)*/ coalesce((SELECT nullif(trim(e.perfil_efd), '') FROM torva_fis.empresa e
                                     WHERE e.codigo_empresa = CAST(:codigo_empresa AS integer)), 'B') /*PERFIL-004(F)*/
         /*PERFIL-002(R) 'B' PERFIL-002(R)*/ AS ind_perfil
),
-- The month's exit and entry items read once each, each distinct row of the columns the units
-- are chosen by once: every group of units below reads them again. Exits: the items a register
-- of the file declares.
saidas AS MATERIALIZED (
  SELECT DISTINCT it.unidade_medida, it.codigo_produto
  FROM perfil pf, pg_temp.efd_notas_mes nf
  JOIN pg_temp.efd_itens_mes it ON it.id_nota_fiscal = nf.id_nota_fiscal
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  LEFT JOIN torva_fis.modelo_documento_efd md ON md.id_modelo_documento_efd = ca.id_modelo_documento_efd
  WHERE nf.tipo_documento = 1
    AND nf.efd_emitida
    AND ca.livro_fiscal = 1 AND ca.efd_registro0190 = 1
    -- What the notes alone tell of the conditions below, so that only the notes that can pass have
    -- their items read.
    AND ((ca.efd_registroc300 = 1 AND ca.efd_registroc321 = 1) OR (ca.efd_registroc350 = 1 AND ca.efd_registroc370 = 1)
         OR (ca.efd_registroc100 = 1 AND ca.efd_registroc170 = 1
             AND (CASE WHEN trim(md.codigo) IN ('01', '1B', '04', '55') THEN trim(md.codigo) ELSE '55' END <> '55'
                  OR nf.emitente = 1))
         OR ca.efd_registroc400 = 1)
    AND ((to_char(trunc(it.cfop), 'FM0000') LIKE '5%' AND it.total_item > 0
          AND ((pf.ind_perfil = 'B' AND ca.efd_registroc300 = 1 AND ca.efd_registroc321 = 1)
               OR (pf.ind_perfil = 'A' AND ca.efd_registroc350 = 1 AND ca.efd_registroc370 = 1)))
         OR (ca.efd_registroc100 = 1 AND ca.efd_registroc170 = 1 AND pf.ind_perfil <> 'C'
             AND (CASE WHEN trim(md.codigo) IN ('01', '1B', '04', '55') THEN trim(md.codigo) ELSE '55' END <> '55'
                  OR nf.emitente = 1))
         /*ECF-004(I)*/
         OR (ca.efd_registroc400 = 1 AND it.total_item > 0 AND pf.ind_perfil = 'A')
         /*ECF-004(F)*/)
),
entradas AS MATERIALIZED (
  SELECT DISTINCT it.unidade_medida, it.codigo_material, nf.emitente, nf.origem, nf.inscricao_estadual_dest, nf.uf_dest,
         nf.situacao, nf.finalidade_emissao,
         en.rg_inscricao AS inscricao_participante,
         ca.efd_registro0220 AS r0220, ca.efd_registroc100 AS rc100,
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
    AND ca.livro_fiscal = 1 AND ca.efd_registro0190 = 1
),
unidades AS (
  SELECT trim(s.unidade_medida) AS unid, u.descricao AS descr
  FROM saidas s JOIN torva_mat.unidade_medida u ON u.codigo_unidade_medida = s.unidade_medida
  UNION
  SELECT u.codigo_unidade_medida, u.descricao
  FROM torva_mat.unidade_medida u
  WHERE u.codigo_unidade_medida IN (SELECT c.caracter FROM torva.clausula_in c WHERE c.chave = 11)
  UNION
  SELECT trim(e.unidade_medida), coalesce(u.descricao, trim(e.unidade_medida))
  FROM entradas e LEFT JOIN torva_mat.unidade_medida u ON u.codigo_unidade_medida = e.unidade_medida
  WHERE e.rc100 = 1 AND e.rc170 = 1 AND (e.modelo <> '55' OR e.emitente = 1)
  UNION
  -- The inventory units 0200 gives those items: their materials' (of the product sold).
  SELECT trim(m.codigo_unidade_medida), u.descricao
  FROM saidas s
  JOIN torva_ven.produto p ON p.codigo_produto = s.codigo_produto
  JOIN torva_mat.material m ON m.codigo_material = p.codigo_material
  JOIN torva_mat.unidade_medida u ON u.codigo_unidade_medida = m.codigo_unidade_medida
  UNION
  SELECT trim(m.codigo_unidade_medida), u.descricao
  FROM entradas e
  JOIN torva_mat.material m ON m.codigo_material = e.codigo_material
  JOIN torva_mat.unidade_medida u ON u.codigo_unidade_medida = m.codigo_unidade_medida
  WHERE e.rc100 = 1 AND e.rc170 = 1 AND (e.modelo <> '55' OR e.emitente = 1)
  UNION
  -- The transport services without items (D110's line, none in profile C).
  SELECT 'UN', u.descricao
  FROM torva_mat.unidade_medida u
  WHERE u.codigo_unidade_medida = 'UN'
    AND (EXISTS (SELECT 1
                 FROM torva_mat.nota_saida ns
                 JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
                 LEFT JOIN torva_fis.modelo_documento_efd md ON md.id_modelo_documento_efd = ca.id_modelo_documento_efd
                 WHERE ns.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM lista))
                   AND ns.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
                   AND coalesce(ns.situacao, ' ') <> 'C'
                   AND ca.livro_fiscal = 1 AND ca.efd_registrod100 = 1 AND ca.efd_registrod110 = 1
                   AND ca.efd_registro0190 = 1 AND (SELECT ind_perfil FROM perfil) <> 'C'
                   /*MODELO07-004(I)*/
                   AND trim(md.codigo) = '07'
                   /*MODELO07-004(F)*/
                   AND NOT EXISTS (SELECT 1 FROM torva_mat.item_nota_servico s
                                   WHERE s.sequencial_nota_saida = ns.sequencial_nota_saida))
      OR EXISTS (SELECT 1
                 FROM torva_mat.nota_entrada ne
                 JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
                 LEFT JOIN torva_fis.modelo_documento_efd md ON md.id_modelo_documento_efd = ca.id_modelo_documento_efd
                 WHERE ne.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM lista))
                   AND ne.data_livro BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
                   AND coalesce(ne.situacao, ' ') <> 'C'
                   AND ca.livro_fiscal = 1 AND ca.efd_registrod100 = 1 AND ca.efd_registrod110 = 1
                   AND ca.efd_registro0190 = 1 AND (SELECT ind_perfil FROM perfil) <> 'C'
                   /*MODELO07-004(I)*/
                   AND trim(md.codigo) = '07'
                   /*MODELO07-004(F)*/
                   AND NOT EXISTS (SELECT 1 FROM torva_mat.item_entrada s
                                   WHERE s.sequencial_nota_entrada = ne.sequencial_nota_entrada))
      /*PRODUTOR-004(I)*/
      -- The freight collected in MT (1400).
      OR EXISTS (SELECT 1
                 FROM torva_mat.nota_saida ns
                 JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
                 JOIN torva_pec.frete_ctrc fr ON fr.sequencial_nota_saida_frete = ns.sequencial_nota_saida
                 JOIN torva_fin.cidade ci ON ci.id_cidade = fr.id_cidade_coleta
                 WHERE ns.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM lista))
                   AND ns.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
                   AND coalesce(ns.situacao, ' ') <> 'C' AND ci.uf = 'MT'
                   AND ca.livro_fiscal = 1 AND ca.efd_registro0200 = 1 AND ca.efd_registro1400 = 1)
      /*PRODUTOR-004(F)*/
        )
  /*PRODUTOR-004(I)*/
  UNION
  -- Producer entries of MT (1400).
  SELECT trim(e.unidade_medida), u.descricao
  FROM entradas e JOIN torva_mat.unidade_medida u ON u.codigo_unidade_medida = e.unidade_medida
  WHERE e.r1400 = 1 AND e.origem = 'FE' AND torva_fis.efd_sem_inscricao(e.inscricao_estadual_dest, e.inscricao_participante)
    AND e.uf_dest = 'MT'
    AND coalesce(e.situacao, ' ') <> 'C' AND NOT coalesce(e.situacao = 'G' AND e.emitente = 0, false)
  UNION
  SELECT trim(m.codigo_unidade_medida), u.descricao
  FROM entradas e
  JOIN torva_mat.material m ON m.codigo_material = e.codigo_material
  JOIN torva_mat.unidade_medida u ON u.codigo_unidade_medida = m.codigo_unidade_medida
  WHERE e.r1400 = 1 AND e.origem = 'FE' AND torva_fis.efd_sem_inscricao(e.inscricao_estadual_dest, e.inscricao_participante)
    AND e.uf_dest = 'MT'
    AND coalesce(e.situacao, ' ') <> 'C' AND NOT coalesce(e.situacao = 'G' AND e.emitente = 0, false)
  /*PRODUTOR-004(F)*/
  /*BEM-004(I)*/
  UNION
  -- The inventory units of the asset items 0200 declares for G140: the asset items of each entry
  -- note through which an asset with a CIAP entry in the period was bought.
  SELECT trim(m.codigo_unidade_medida), u.descricao
  FROM torva_fis.bem b
  JOIN torva_mat.item_entrada ie ON ie.sequencial_item_entrada = b.sequencial_item_entrada
  JOIN torva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = ie.sequencial_nota_entrada
  JOIN torva_mat.material m ON m.codigo_material = ie.codigo_material
  JOIN torva_mat.unidade_medida u ON u.codigo_unidade_medida = m.codigo_unidade_medida
  WHERE ne.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM lista))
    AND EXISTS (SELECT 1
                FROM torva_mat.item_entrada i2
                JOIN torva_fis.bem b2 ON b2.sequencial_item_entrada = i2.sequencial_item_entrada
                WHERE i2.sequencial_nota_entrada = ne.sequencial_nota_entrada
                  AND b2.codigo_empresa IN (SELECT codigo_empresa FROM lista)
                  AND EXISTS (SELECT 1 FROM torva_fis.conta_corrente_ciap cc
                              WHERE cc.id_bem = b2.id_bem
                                AND cc.data_referencia BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)))
  /*BEM-004(F)*/
)
SELECT DISTINCT '0190' AS reg, x.unid, x.descr
FROM unidades x
WHERE x.unid IS NOT NULL
ORDER BY x.unid
