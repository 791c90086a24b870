-- The participants of 0150 before their registrations are chosen, of the listed companies' period
-- (the notes of the run's month): the destination of entry notes (booking date) and exit notes (issue date; 004 not of ECF
-- categories) that are neither cancelled nor denied, the suppliers of freight received and the
-- customers of freight issued (register D100), and (004) the suppliers of the assets with a CIAP
-- entry in the month before the period. One row per participant, of its latest document (then
-- the highest id), by code. (004) Every supplier that G130 names, of an asset with a ledger row in
-- the period, is a participant too: from its asset's entry note only when no other document
-- declares it, and without a known postal code (G130 names it all the same). The first thirteen
-- columns are the line of 0150 (layout 002 writes these rows as they are).
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
notas AS (
  SELECT nf.*, torva_fis.efd_data_lancamento(nf.data_saida_entrada, nf.data_emissao, CAST(:cod_ver AS text)) AS data
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  WHERE nf.tipo_documento = 0 AND nf.efd_lancada
    AND ca.efd_registro0150 = 1 AND ca.livro_fiscal = 1
    AND coalesce(nf.situacao, ' ') NOT IN ('C', 'G')
  UNION ALL
  SELECT nf.*, nf.data_emissao
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  WHERE nf.tipo_documento = 1 AND nf.efd_emitida
    AND ca.efd_registro0150 = 1 AND ca.livro_fiscal = 1
    /*ECF-004(I)*/
    AND coalesce(ca.efd_registroc400, 0) = 0
    /*ECF-004(F)*/
    AND coalesce(nf.situacao, ' ') NOT IN ('C', 'G')
),
cadastros AS (
  -- Freight received from its supplier.
  SELECT ne.data_livro AS data, ne.sequencial_nota_entrada AS ordem, fo.id_entidade, fo.razao_social AS nome,
         fo.tipo_pessoa AS tipo, fo.cgc, fo.inscricao_estadual, fo.cep, fo.endereco, fo.numero, fo.bairro, fo.uf,
         nf.origem, false AS reserva
  FROM torva_mat.nota_entrada ne
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
  JOIN torva_mat.fornecedor fo ON fo.codigo_fornecedor = ne.codigo_fornecedor
  LEFT JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
  WHERE ne.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM lista))
    AND ne.data_livro BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND ca.efd_registro0150 = 1 AND ca.efd_registrod100 = 1 AND ca.livro_fiscal = 1
    AND coalesce(ne.situacao, ' ') NOT IN ('C', 'G')
  UNION ALL
  -- Freight issued to its customer (the customer's entity holds its registry data).
  SELECT ns.data_emissao, ns.sequencial_nota_saida, en.id_entidade, coalesce(cl.razao_social, en.nome),
         en.tipo_entidade, en.cpf_cnpj, en.rg_inscricao, en.cep, en.endereco, en.numero, en.bairro,
         coalesce(cl.uf, en.uf), nf.origem, false
  FROM torva_mat.nota_saida ns
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
  JOIN torva_fin.cliente cl ON cl.codigo_cliente = ns.codigo_cliente
  JOIN torva_ven.entidade en ON en.id_entidade = cl.id_entidade
  LEFT JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal
  WHERE ns.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM lista))
    AND ns.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
    AND ca.efd_registro0150 = 1 AND ca.efd_registrod100 = 1 AND ca.livro_fiscal = 1
    AND coalesce(ns.situacao, ' ') NOT IN ('C', 'G')
  /*FORNECEDOR-BEM-004(I)*/
  UNION ALL
  -- Suppliers of the assets with a CIAP entry in the month before the period, not written off in
  -- it; and, kept in reserve (they declare a participant that no row above declares), every
  -- supplier G130 names: of the assets with a ledger row in the period, whatever their write-off
  -- (G125 moves them all), through the same note, category and supplier as G130.
  SELECT ne.data_livro, ne.sequencial_nota_entrada, fo.id_entidade, fo.razao_social, fo.tipo_pessoa, fo.cgc,
         fo.inscricao_estadual, fo.cep, fo.endereco, fo.numero, fo.bairro, fo.uf, nf.origem, r.reserva
  FROM torva_fis.bem b
  JOIN torva_mat.item_entrada ie ON ie.sequencial_item_entrada = b.sequencial_item_entrada
  JOIN torva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = ie.sequencial_nota_entrada
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
  JOIN torva_mat.fornecedor fo ON fo.codigo_fornecedor = ne.codigo_fornecedor
  LEFT JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
  CROSS JOIN (VALUES (false), (true)) r(reserva)
  WHERE b.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    AND CASE WHEN r.reserva
             THEN EXISTS (SELECT 1 FROM torva_fis.conta_corrente_ciap cc
                          WHERE cc.id_bem = b.id_bem
                            AND cc.data_referencia BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))
             ELSE (b.data_baixa IS NULL OR b.data_baixa NOT BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))
                  AND EXISTS (SELECT 1 FROM torva_fis.conta_corrente_ciap cc
                              WHERE cc.id_bem = b.id_bem
                                AND cc.data_referencia BETWEEN CAST(:data_inicial AS date) - interval '1 month'
                                                           AND CAST(:data_final AS date) - interval '1 month')
        END
  /*FORNECEDOR-BEM-004(F)*/
),
candidatos AS (
  -- As stored: only the chosen rows (one per participant) are formatted.
  SELECT n.data, n.id_nota_fiscal AS ordem, n.id_entidade_dest AS id_entidade, true AS da_nota,
         n.nome_dest::text AS nome, n.codigo_pais_dest::text AS pais, n.tipo_dest AS tipo, n.cnpj_cpf_dest::text AS documento,
         n.inscricao_estadual_dest::text AS inscricao, n.codigo_municipio_dest::text AS municipio,
         n.suframa_dest::text AS suframa, n.logradouro_dest::text AS endereco, n.numero_dest::text AS numero,
         n.bairro_dest::text AS bairro, n.uf_dest AS uf, n.origem, false AS reserva
  FROM notas n
  WHERE n.id_entidade_dest IS NOT NULL
  UNION ALL
  SELECT c.data, c.ordem, c.id_entidade, false, c.nome::text, NULL, c.tipo, c.cgc::text, c.inscricao_estadual::text,
         ci.codigo_municipio_ibge::text, NULL, c.endereco::text, c.numero::text, c.bairro::text, c.uf, c.origem, c.reserva
  FROM cadastros c
  LEFT JOIN torva_fin.cep cp ON replace(cp.cep, '-', '') = replace(trim(c.cep), '-', '')
  LEFT JOIN torva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
  -- A registry row needs its postal code's city, but for a supplier in reserve.
  WHERE c.id_entidade IS NOT NULL AND (ci.id_cidade IS NOT NULL OR c.reserva)
),
escolhidos AS (
  SELECT DISTINCT ON (c.id_entidade) c.*
  FROM candidatos c
  ORDER BY c.id_entidade, c.reserva, c.data DESC NULLS LAST, c.ordem DESC
),
formatados AS (
  SELECT c.id_entidade, substr(trim(c.nome), 1, 100) AS nome,
         CASE WHEN c.da_nota THEN trim(to_char(CAST(nullif(torva.so_numero(c.pais), '') AS integer), 'FM00000'))
              ELSE '01058' END AS cod_pais,
         c.tipo, c.documento, c.inscricao,
         CASE WHEN c.tipo = 'E' THEN NULL ELSE lpad(c.municipio, 7, '0') END AS cod_mun,
         lpad(torva.so_numero(trim(c.suframa)), 9, '0') AS suframa,
         trim(c.endereco) AS "END", substr(c.numero, 1, 10) AS num, trim(c.bairro) AS bairro,
         c.uf, c.origem
  FROM escolhidos c
)
SELECT '0150' AS reg, x.id_entidade::text AS cod_part, x.nome, x.cod_pais,
       CASE WHEN x.tipo = 'J' THEN trim(translate(x.documento, '.-/', '')) END AS cnpj,
       CASE WHEN x.tipo = 'F' THEN trim(translate(x.documento, '.-/', '')) END AS cpf,
       CASE WHEN upper(trim(x.inscricao)) = 'ISENTO' THEN NULL
            WHEN x.tipo = 'J' AND x.cod_pais = '01058' THEN trim(translate(x.inscricao, '.-/', '')) END AS ie,
       x.cod_mun, x.suframa, x."END", x.num, NULL::text AS compl, x.bairro,
       x.tipo, x.uf, x.origem, x.id_entidade,
       (SELECT min(cl.codigo_cliente) FROM torva_fin.cliente cl WHERE cl.id_entidade = x.id_entidade)::text AS codigo_cliente
FROM formatados x
ORDER BY x.id_entidade
