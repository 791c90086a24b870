-- 0500: the accounts the file names, each once: the acquisition accounts of the 0300 assets,
-- whose COD_CTA names them (no register names the depreciation accounts), and the
-- account H010 names when block H has items (:tem_inventario 1), the ledger account of the
-- launcher's company's assessment of the period. The name without accents, its blanks collapsed
-- (not removed: "MAQUINAS E EQUIPAMENTOS").
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
bens AS (
  SELECT b.id_bem, c.codigo_conta_aquisicao, c.conta_debito_depreciacao
  FROM torva_fis.bem b
  JOIN torva_fis.categoria c ON c.id_categoria = b.id_categoria
  WHERE b.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    AND EXISTS (SELECT 1 FROM torva_fis.conta_corrente_ciap r
                WHERE r.id_bem = b.id_bem AND r.data_referencia BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))
),
contas AS (
  SELECT codigo_conta_aquisicao AS conta FROM bens
  UNION
  SELECT a.codigo_conta_contabil
  FROM torva_fis.apuracao_icms a
  WHERE CAST(:tem_inventario AS integer) = 1
    AND a.id_apuracao_icms = torva_fis.efd_apuracao_periodo(CAST(:codigo_empresa AS integer), CAST(:data_inicial AS date),
                                                            CAST(:data_final AS date))
)
SELECT DISTINCT '0500' AS reg, torva_fis.efd_data(c.data_criacao) AS dt_alt, c.grupo_contas AS cod_nat_cc,
       CASE WHEN pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil) = 0 THEN 'A' ELSE 'S' END AS ind_cta,
       pkg_conta_contabil.nivel(c.classificacao)::text AS nivel, c.classificacao AS cod_cta,
       torva_fis.efd_nome(left(torva.sem_acento(c.descricao), 60)) AS nome_cta
FROM contas x
JOIN torva_fis.conta_contabil c ON c.codigo_conta_contabil = x.conta
ORDER BY cod_cta
