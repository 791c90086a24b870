-- 0500: the accounts the file names, one line per classification (the code every COD_CTA
-- carries): the acquisition accounts of the categories of the assets 0300 wrote (:contas_ciap 1
-- when it wrote any), the account H010 names (:conta_inventario, when block H has items), and
-- the accounts that C170, D100 and D500 write from their documents' items, taken from the chart
-- of the window's company first, else of its group, else the shared one. The documents are those
-- the registers name an account for: C170's items of invoices that are not NFC-e, not cancelled,
-- of a quantity; D100's documents not cancelled; D500's documents of the file (018: not voided;
-- 016 writes the voided ones too; 011 and 009 name no account there). DT_ALT is the account's
-- creation date, else the period end (009: empty);
-- the name without accents, its blanks collapsed.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
-- The file's profile (IND_PERFIL of 0000): C170, whose accounts the invoices' are, is
-- none of profile C.
perfil AS (SELECT coalesce(nullif(trim(e.perfil_efd), ''), 'B') AS ind_perfil FROM torva_fis.empresa e
           WHERE e.codigo_empresa = :codigo_empresa),
bens AS (
  -- The assets of 0300: with a CIAP ledger row in the period, in use in it (written off within it or later),
  -- and the principal assets they are aggregated to.
  SELECT b.id_bem
  FROM torva_fis.bem b
  WHERE CAST(:contas_ciap AS integer) = 1
    AND b.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND (b.data_baixa IS NULL OR b.data_baixa >= CAST(:data_inicial AS date))
    AND EXISTS (SELECT 1 FROM torva_fis.conta_corrente_ciap c
                WHERE c.id_bem = b.id_bem AND c.data_referencia BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))
),
ativos AS (
  SELECT id_bem FROM bens
  UNION
  SELECT a.id_bem FROM torva_fis.bem_agregado a WHERE a.id_agregado IN (SELECT id_bem FROM bens)
),
nomeadas AS (
  SELECT trim(v.cod_cta_item) AS classificacao
  FROM pg_temp.efd_mes_itens v
  WHERE v.tipo_documento = 0 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.registro_efd = 'C100' AND coalesce(trim(v.modelo), '') <> '65' AND (SELECT p.ind_perfil FROM perfil p) <> 'C'
    AND v.data_saida_entrada BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND v.gerarregistroitem = 1 AND v.cod_sit NOT IN ('02', '03', '04', '05') AND trunc(v.quantidade, 3) > 0
  UNION
  SELECT trim(v.cod_cta_item)
  FROM pg_temp.efd_mes_itens v
  WHERE v.tipo_documento = 1 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.registro_efd = 'C100' AND coalesce(trim(v.modelo), '') <> '65' AND (SELECT p.ind_perfil FROM perfil p) <> 'C'
    AND v.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND v.gerarregistroitem = 1 AND v.cod_sit NOT IN ('02', '03', '04', '05') AND trunc(v.quantidade, 3) > 0
  UNION
  -- D100 and D500 name one account per document, the greatest of its items'.
  SELECT trim(max(v.cod_cta_item))
  FROM pg_temp.efd_mes v
  WHERE v.tipo_documento = 0 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND greatest(v.data_saida_entrada, v.data_emissao) BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND ((v.registro_efd = 'D100' AND v.cod_sit NOT IN ('02', '03', '04', '05'))
      OR (v.registro_efd = 'D500' /*SITUACOES-018(I)*/ AND v.cod_sit NOT IN ('04', '05') /*SITUACOES-018(F)*/))
  GROUP BY v.id_nota_fiscal
  UNION
  SELECT trim(max(v.cod_cta_item))
  FROM pg_temp.efd_mes v
  WHERE v.tipo_documento = 1 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND ((v.registro_efd = 'D100' AND v.cod_sit NOT IN ('02', '03', '04', '05'))
      OR (v.registro_efd = 'D500' /*SITUACOES-018(I)*/ AND v.cod_sit NOT IN ('04', '05') /*SITUACOES-018(F)*/
          AND coalesce(v.ind_perfil, ' ') <> 'B'))
  GROUP BY v.id_nota_fiscal
),
contas AS (
  SELECT 0 AS prioridade, cc.*
  FROM torva_fis.conta_contabil cc
  WHERE cc.codigo_conta_contabil IN (
          SELECT ca.codigo_conta_aquisicao
          FROM ativos x
          JOIN torva_fis.bem b ON b.id_bem = x.id_bem
          JOIN torva_fis.categoria ca ON ca.id_categoria = b.id_categoria)
     OR cc.codigo_conta_contabil = CAST(:conta_inventario AS bigint)
  UNION ALL
  SELECT CASE WHEN cc.codigo_empresa = CAST(:codigo_empresa AS integer) THEN 1
              WHEN cc.codigo_empresa IS NOT NULL THEN 2 ELSE 3 END, cc.*
  FROM torva_fis.conta_contabil cc
  WHERE trim(cc.classificacao) IN (SELECT n.classificacao FROM nomeadas n WHERE n.classificacao <> '')
    /*COD-CTA-011(R) AND false COD-CTA-011(R)*/
    AND (cc.codigo_empresa IS NULL OR cc.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo)))
),
uma AS (
  SELECT DISTINCT ON (trim(c.classificacao)) c.*
  FROM contas c
  WHERE nullif(trim(c.classificacao), '') IS NOT NULL
  ORDER BY trim(c.classificacao), c.prioridade, c.codigo_conta_contabil
)
SELECT '0500' AS reg,
       torva_fis.efd_data(/*DT-ALT-018(I)*/coalesce(cc.data_criacao, CAST(:data_final AS date))/*DT-ALT-018(F)*//*DT-ALT-009(R) cc.data_criacao DT-ALT-009(R)*/) AS dt_alt,
       cc.grupo_contas AS cod_nat_cc,
       CASE WHEN cc.possui_filhos = 0 THEN 'A' ELSE 'S' END AS ind_cta,
       cc.nivel::text AS nivel,
       trim(cc.classificacao) AS cod_cta,
       left(torva_fis.efd_nome(torva.tira_acento(cc.descricao)), 60) AS nome_cta
FROM uma cc
ORDER BY trim(cc.classificacao) COLLATE "C", cc.codigo_conta_contabil
