-- 1400: values per item and municipality: the items of the electronic entry notes of MT producers
-- that have no state registration (the note's, else the participant's, empty or "ISENTO") by the
-- note's municipality, and the freight documents collected in MT as "SERVICO TRANSPORTE" by the
-- collection city; neither cancelled nor denied of an own issue. The items by their 0200 code
-- (an electronic note's product code with its 'E', else by the material). The notes and their
-- items are the run's month (pg_temp.efd_notas_mes, pg_temp.efd_itens_mes): the booking date is
-- the entry or the issue date, and the month holds every note of the group with either in the period.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
valores AS (
  SELECT torva_fis.efd_item_entrada(nf.origem, m.tipo_material, it.codigo_produto, m.codigo_material) AS cod_item,
         to_char(nf.codigo_municipio_dest, 'FM0000000') AS mun, it.total_item AS valor
  FROM pg_temp.efd_notas_mes nf
  JOIN pg_temp.efd_itens_mes it ON it.id_nota_fiscal = nf.id_nota_fiscal
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  LEFT JOIN torva_ven.entidade en ON en.id_entidade = nf.id_entidade_dest
  LEFT JOIN torva_mat.material m ON m.codigo_material = it.codigo_material
  WHERE nf.tipo_documento = 0 AND nf.origem = 'FE' AND nf.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    AND torva_fis.efd_data_lancamento(nf.data_saida_entrada, nf.data_emissao, '003')
        BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND ca.efd_registro1400 = 1 AND ca.livro_fiscal = 1
    AND torva_fis.efd_sem_inscricao(nf.inscricao_estadual_dest, en.rg_inscricao) AND nf.uf_dest = 'MT'
    AND coalesce(nf.situacao, ' ') <> 'C' AND NOT coalesce(nf.situacao = 'G' AND nf.emitente = 0, false)
  UNION ALL
  SELECT 'SERVICO TRANSPORTE', to_char(ci.codigo_municipio_ibge, 'FM0000000'), coalesce(ns.valor_total, 0)
  FROM torva_mat.nota_saida ns
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
  JOIN torva_pec.frete_ctrc fr ON fr.sequencial_nota_saida_frete = ns.sequencial_nota_saida
  JOIN torva_fin.cidade ci ON ci.id_cidade = fr.id_cidade_coleta
  WHERE ns.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM lista))
    AND ns.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND coalesce(ns.situacao, ' ') <> 'C' AND ci.uf = 'MT'
    AND ca.efd_registro1400 = 1 AND ca.livro_fiscal = 1
)
SELECT '1400' AS reg, v.cod_item, v.mun, torva_fis.efd_valor(sum(v.valor)) AS valor
FROM valores v
GROUP BY v.cod_item, v.mun
ORDER BY v.cod_item, v.mun
