-- 1400: the values added per municipality of the company's state (DIPAM), when the assessment
-- generates it: purchases from suppliers that are not producers of type 'A' or 'C' (009: 'A'; origins 'FE'
-- and 'ES') with a GIA code at the rural property or the item's city, CT-e starting in the
-- state, and freight collected in the state. Every source needs a DIPAM parameter of the
-- company for the document's category, whose IPM code (else the product code) is the item code;
-- for 017 the CT-e and freight need none, and without either code they have no line.
-- With lista_unidade_medida 'S' the rows keep their unit (the unit pass), else they are summed
-- without it. 016 keeps the unit in every row, so an item has a line per unit, and takes only
-- the purchases of origin 'FE', with or without a DIPAM parameter. 013 takes a purchase by the
-- GIA code of the supplier's city alone.
WITH grupo AS (
  SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text)) AS codigo_empresa
), estado AS (
  SELECT e.uf FROM torva_fis.empresa e WHERE e.codigo_empresa = CAST(:codigo_empresa AS integer)
), dipam AS (
  SELECT DISTINCT d.sequencial_categoria_entrada AS categoria, d.codigo_ipm
  FROM torva_fis.parametro_dipam d
  JOIN torva_fis.parametro_livros l ON l.id_parametro_livro = d.id_parametro_livro
  WHERE l.codigo_empresa = CAST(:codigo_empresa AS integer)
), fontes AS (
  SELECT coalesce(nullif(trim(p.codigo_ipm::text), ''), n.codigo_produto) AS item, n.codigo_municipio AS municipio,
         n.total_item AS valor, n.unidade_medida
  FROM pg_temp.efd_mes n
  /*DIPAM-ENTRADAS-018(I)*/ JOIN /*DIPAM-ENTRADAS-018(F)*/ /*DIPAM-ENTRADAS-016(R) LEFT JOIN DIPAM-ENTRADAS-016(R)*/ dipam p ON p.categoria = n.categoria
  LEFT JOIN torva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = n.sequencial_nota_entrada
  LEFT JOIN torva_pec.propriedade_rural pr ON pr.id_propriedade_rural = ne.id_propriedade_rural
  LEFT JOIN torva_fin.cep pc ON replace(pc.cep, '-', '') = replace(pr.cep, '-', '')
  LEFT JOIN torva_fin.cidade pci ON pci.id_cidade = pc.codigo_cidade
  WHERE n.tipo_documento = 0 AND CAST(:gera_bloco_1400 AS integer) = 1
    -- without a DIPAM parameter no purchase has a line: the month's inputs are not read then
    /*DIPAM-ENTRADAS-018(I)*/ AND EXISTS (SELECT 1 FROM dipam) /*DIPAM-ENTRADAS-018(F)*/
    AND n.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
    AND n.origem IN ('FE'/*ES-018(I)*/, 'ES'/*ES-018(F)*/)
    AND coalesce(n.situacao_nfe, ' ') NOT IN ('C', 'G')
    AND coalesce((SELECT pe.tipo_pessoa FROM torva_pec.pecuarista pe WHERE pe.id_entidade = n.id_entidade), 'J') NOT IN ('A'/*PRODUTOR-C-018(I)*/, 'C'/*PRODUTOR-C-018(F)*/)
    AND (/*PROPRIEDADE-018(I)*/ pci.codigo_gia IS NOT NULL OR /*PROPRIEDADE-018(F)*/ n.codigo_gia IS NOT NULL)
    AND n.uf = (SELECT uf FROM estado)
  UNION ALL
  SELECT coalesce(nullif(trim(p.codigo_ipm::text), ''), s.codigo_produto), ci.codigo_municipio_ibge,
         coalesce(s.valor_total, 0), s.unidade_medida
  FROM pg_temp.efd_mes s
  /*DIPAM-018(I)*/ JOIN /*DIPAM-018(F)*/ /*DIPAM-017(R) LEFT JOIN DIPAM-017(R)*/ dipam p ON p.categoria = s.categoria
  JOIN torva_fis.cte ct ON ct.sequencial_nota_saida = s.sequencial_nota_saida AND coalesce(ct.situacao, ' ') NOT IN ('C', 'G')
  JOIN torva_fin.cidade ci ON ci.id_cidade = ct.id_cidade_inicio_prestacao AND ci.uf = (SELECT uf FROM estado)
  WHERE s.tipo_documento = 1 AND CAST(:gera_bloco_1400 AS integer) = 1
    AND s.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND s.registro_efd = 'D100'
    AND s.data_emissao BETWEEN :data_inicial AND :data_final
    AND coalesce(s.situacao_nfe, ' ') NOT IN ('C', 'G')
  UNION ALL
  SELECT coalesce(nullif(trim(p.codigo_ipm::text), ''), s.codigo_produto), ci.codigo_municipio_ibge,
         coalesce(s.valor_total, 0), s.unidade_medida
  FROM pg_temp.efd_mes s
  /*DIPAM-018(I)*/ JOIN /*DIPAM-018(F)*/ /*DIPAM-017(R) LEFT JOIN DIPAM-017(R)*/ dipam p ON p.categoria = s.categoria
  JOIN torva_pec.frete_ctrc f ON f.sequencial_nota_saida_frete = s.sequencial_nota_saida
  JOIN torva_fin.cidade ci ON ci.id_cidade = f.id_cidade_coleta AND ci.uf = (SELECT uf FROM estado)
  WHERE s.tipo_documento = 1 AND CAST(:gera_bloco_1400 AS integer) = 1
    AND s.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND s.registro_efd = 'D100'
    AND s.gerarregistroitem = 1
    AND s.data_emissao BETWEEN :data_inicial AND :data_final
    AND coalesce(s.situacao_nfe, ' ') NOT IN ('C', 'G')
)
SELECT '1400' AS reg,
       f.item AS cod_item_ipm,
       lpad(f.municipio::text, 7, '0') AS mun,
       torva_fis.efd_valor(sum(f.valor)) AS valor,
       /*UNIDADES-018(I)*/CASE WHEN CAST(:lista_unidade_medida AS text) = 'S' THEN /*UNIDADES-018(F)*/trim(f.unidade_medida)/*UNIDADES-018(I)*/ END/*UNIDADES-018(F)*/ AS unidade_medida
FROM fontes f
WHERE f.municipio IS NOT NULL
  -- COD_ITEM_IPM is required: a source without IPM code nor product (a CT-e outside the DIPAM
  -- parameters) has no line.
  AND nullif(trim(f.item), '') IS NOT NULL
GROUP BY f.item, f.municipio, /*UNIDADES-018(I)*/CASE WHEN CAST(:lista_unidade_medida AS text) = 'S' THEN /*UNIDADES-018(F)*/trim(f.unidade_medida)/*UNIDADES-018(I)*/ END/*UNIDADES-018(F)*/
ORDER BY f.item, f.municipio, unidade_medida
