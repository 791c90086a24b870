-- 0190: the units of measure the file uses: of the period's entry and exit items that 0200
-- describes (none of a cancelled document; of C100 only those C170 writes) by the item's unit,
-- else its product's, else its material's (a transport document has no item lines), and their
-- materials' own units, of the items of the assets with a CIAP entry in the period, of the
-- transport entries whose items D197 names, of the inventory when block H is generated (the stock of
-- the listed materials and products, or the stored snapshot), of the materials and products that
-- 0200 describes from the lists (keys 6 and 10), and of the unit list (key 11): every source of
-- 0200 and of the registers that name a unit, so that no unit goes undeclared.
-- Only units of the unit table, by code. 010 and 009 have no materials' own units (their 0200 declares the
-- document item's) and take the assets' units only of assets not written off in the period.
-- 008 takes the units of every stock item, listed or not; 006 also the products' and materials'
-- units, which its 0200 declares first, and those of every asset item of the assets' documents,
-- which its G140 names.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
-- The file's profile (IND_PERFIL of 0000): a coupon's items are C470's, which only profile A has;
-- an invoice's are C170's, which profile C has not.
perfil AS (SELECT coalesce(nullif(trim(e.perfil_efd), ''), 'B') AS ind_perfil FROM torva_fis.empresa e
           WHERE e.codigo_empresa = :codigo_empresa),
itens AS (
  SELECT v.unidade_medida, v.codigo_produto, v.codigo_material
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
    AND (v.registro_efd <> 'C100' OR (coalesce(trim(v.modelo), '') <> '65' AND trunc(v.quantidade, 3) > 0))
    AND v.data_saida_entrada BETWEEN :data_inicial AND :data_final
  UNION ALL
  SELECT v.unidade_medida, v.codigo_produto, v.codigo_material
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
    AND (v.registro_efd <> 'C100' OR (coalesce(trim(v.modelo), '') <> '65' AND trunc(v.quantidade, 3) > 0))
    AND v.data_emissao BETWEEN :data_inicial AND :data_final
  UNION ALL
  SELECT it.unidade_medida, it.codigo_produto, coalesce(it.codigo_material, ie.codigo_material)
  FROM torva_fis.bem b
  /*DOCUMENTO-018(I)*/JOIN torva_mat.item_entrada ie ON ie.sequencial_item_entrada = b.sequencial_item_entrada
  JOIN torva_nfe.item_nota it ON it.id_item_nota = ie.id_item_nota/*DOCUMENTO-018(F)*/
  /*DOCUMENTO-006(R) JOIN torva_mat.item_entrada ib ON ib.sequencial_item_entrada = b.sequencial_item_entrada
  JOIN torva_nfe.item_nota ab ON ab.id_item_nota = ib.id_item_nota
  JOIN torva_nfe.item_nota it ON it.id_nota_fiscal = ab.id_nota_fiscal
  JOIN torva_mat.item_entrada ie ON ie.id_item_nota = it.id_item_nota
   AND EXISTS (SELECT 1 FROM torva_fis.bem o WHERE o.sequencial_item_entrada = ie.sequencial_item_entrada) DOCUMENTO-006(R)*/
  WHERE b.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND EXISTS (SELECT 1 FROM torva_fis.conta_corrente_ciap cc
                WHERE cc.id_bem = b.id_bem AND cc.data_referencia BETWEEN :data_inicial AND :data_final)
    /*BAIXA-010(R) AND coalesce(b.data_baixa, CAST(::data_final AS date) + 1) NOT BETWEEN ::data_inicial AND ::data_final BAIXA-010(R)*/
  UNION ALL
  -- The transport documents whose items D197 names (0200 describes them).
  SELECT v.unidade_medida, v.codigo_produto, v.codigo_material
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
  SELECT v.unidade_medida, v.codigo_produto, v.codigo_material
  FROM pg_temp.efd_mes_itens v
  WHERE v.tipo_documento = 1 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.registro_efd = 'D100'
    AND v.cod_sit NOT IN ('02', '03', '04', '05')
    AND v.observacoes_livros = 1
    AND v.valor_fundersul > 0 AND v.data_emissao >= DATE '2019-03-01'
    AND v.data_emissao BETWEEN :data_inicial AND :data_final
),
com_material AS (
  SELECT i.unidade_medida, p.codigo_unidade_medida AS unidade_produto, m.codigo_unidade_medida AS unidade_material
  -- Each unit, product and material once, not once per item line.
  FROM (SELECT DISTINCT * FROM itens) i
  LEFT JOIN LATERAL (SELECT p.codigo_unidade_medida, p.codigo_material FROM torva_ven.produto p
                     WHERE p.codigo_produto = trim(i.codigo_produto)
                     ORDER BY p.principal DESC NULLS LAST, p.sequencial_produto LIMIT 1) p ON true
  LEFT JOIN torva_mat.material m ON m.codigo_material = coalesce(i.codigo_material, p.codigo_material)
),
unidades AS (
  SELECT coalesce(nullif(trim(c.unidade_medida), ''), c.unidade_produto, c.unidade_material) AS unidade
  FROM com_material c
  /*UNID-MATERIAL-018(I)*/UNION
  -- The material's own unit, which 0200 declares as the item's (the product's material when the
  -- document item names none).
  SELECT c.unidade_material FROM com_material c/*UNID-MATERIAL-018(F)*/
  /*PRODUTO-006(R) UNION
  -- 006's 0200 declares the product's unit first, else the material's.
  SELECT c.unidade_produto FROM com_material c
  UNION
  SELECT c.unidade_material FROM com_material c PRODUTO-006(R)*/
  UNION
  -- The materials (key 6) and principal products (key 10) that 0200 describes from the lists.
  SELECT m.codigo_unidade_medida
  FROM torva_mat.material m
  WHERE m.codigo_material IN (SELECT c.numero FROM torva.clausula_in c WHERE c.chave = 6)
  UNION
  SELECT m.codigo_unidade_medida
  FROM torva_ven.produto p
  JOIN torva_mat.material m ON m.codigo_material = p.codigo_material AND m.tipo_material = 'P'
  WHERE p.principal = 1
    AND p.codigo_produto IN (SELECT c.caracter FROM torva.clausula_in c WHERE c.chave = 10)
  /*INVENTARIO-018(I)*/UNION
  -- The stock of the inventory's materials (type 'M', key 6) and of the principal products of
  -- type-'P' materials (key 10).
  SELECT m.codigo_unidade_medida
  FROM torva_mat.material m
  JOIN torva_mat.familia f ON f.codigo_familia = m.codigo_familia AND f.imprime_inventario = 1
  WHERE :enviar_inventario = 'S' AND :ultimo_processamento = 'N'
    AND coalesce(m.aplicacao_direta, 0) <> 1
    AND m.situacao IS NOT NULL AND m.situacao <> :situacao
    AND EXISTS (SELECT 1 FROM torva_mat.estoque s WHERE s.codigo_material = m.codigo_material)
    AND ((m.tipo_material = 'M'/*LISTAS-018(I)*/ AND m.codigo_material IN (SELECT c.numero FROM torva.clausula_in c WHERE c.chave = 6)/*LISTAS-018(F)*/)
      OR (m.tipo_material = 'P' AND EXISTS (SELECT 1 FROM torva_ven.produto p
                                            WHERE p.codigo_material = m.codigo_material AND p.principal = 1
                                              /*LISTAS-018(I)*/AND p.codigo_produto IN (SELECT c.caracter FROM torva.clausula_in c WHERE c.chave = 10)/*LISTAS-018(F)*/)))
  UNION
  SELECT trim(i.unid)
  FROM torva_fis.inventario_efd i
  WHERE :enviar_inventario = 'S' AND :ultimo_processamento = 'S'
    AND i.empresa IN (SELECT codigo_empresa::text FROM grupo)
    AND i.data_inicial = :data_inicial AND i.data_final = :data_final AND i.data_base = CAST(:data_base AS date)/*INVENTARIO-018(F)*/
  UNION
  SELECT c.caracter FROM torva.clausula_in c WHERE c.chave = 11
)
SELECT '0190' AS reg, u.codigo_unidade_medida AS unid, coalesce(nullif(trim(u.descricao), ''), u.codigo_unidade_medida) AS descr
FROM torva_mat.unidade_medida u
WHERE u.codigo_unidade_medida IN (SELECT trim(x.unidade) FROM unidades x)
ORDER BY u.codigo_unidade_medida COLLATE "C"
