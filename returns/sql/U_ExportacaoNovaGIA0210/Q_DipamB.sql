-- CR 30 of 02.10: DIPAM-B of the registration group, São Paulo only, one record per code and
-- municipality. Code 11: producer purchases by the city of the rural property (else the
-- document's), producers of kind A or C left out; code 23: freight documents with their own
-- output, CTR outputs no freight document claims, CT-e outputs, and the other transport outputs
-- (those the first three kinds do not take); code 25: electric energy.
WITH saidas AS (
  SELECT DISTINCT s.id_nota_fiscal, s.sequencial_nota_saida, s.documento, s.especie, s.valor_total, s.uf, s.uf_empresa,
         s.nome_municipio, s.codigo_gia, s.codigo_empresa, s.cfop, s.data_emissao
  FROM torva_fis.v_nota_saida_icms s
  WHERE s.codigo_empresa IN (SELECT torva_fis.grupo_empresas(:codigo_empresa, 'R'))
    AND s.situacao_nfe IN ('D', 'A')
), transporte AS (
  SELECT * FROM saidas s
  WHERE (trunc(s.cfop) BETWEEN 5351 AND 5399) OR (trunc(s.cfop) BETWEEN 6351 AND 6399)
), frete AS (
  SELECT f.id_frete_ctrc, f.valor_total, c.uf, c.descricao, c.codigo_gia, t.id_nota_fiscal
  FROM torva_pec.frete_ctrc f
  JOIN transporte t ON t.sequencial_nota_saida = f.sequencial_nota_saida_frete
  JOIN torva_fin.cidade c ON c.id_cidade = f.id_cidade_coleta
  WHERE f.data_emissao BETWEEN :data_inicial AND :data_final
    AND c.codigo_gia IS NOT NULL
), ctr AS (
  SELECT t.id_nota_fiscal, t.valor_total, c.uf, c.descricao, c.codigo_gia
  FROM transporte t
  JOIN LATERAL (SELECT f.id_cidade_coleta FROM torva_pec.frete_ctrc f
                WHERE f.codigo_empresa = t.codigo_empresa
                  AND f.numero_ctrc::text = torva.so_numero(t.documento)
                  AND f.sequencial_nota_saida_frete IS NULL
                  AND (f.valor_total IS NULL OR f.valor_total > 0)
                ORDER BY f.id_frete_ctrc LIMIT 1) f ON true
  LEFT JOIN torva_fin.cidade c ON c.id_cidade = f.id_cidade_coleta
  WHERE t.data_emissao BETWEEN :data_inicial AND :data_final
    AND upper(coalesce(t.especie, '')) = 'CTR'
    AND t.id_nota_fiscal NOT IN (SELECT id_nota_fiscal FROM frete)
), cte AS (
  SELECT t.id_nota_fiscal, t.valor_total, t.uf, t.nome_municipio, t.codigo_gia
  FROM transporte t
  JOIN torva_fis.cte x ON x.sequencial_nota_saida = t.sequencial_nota_saida
  WHERE t.data_emissao BETWEEN :data_inicial AND :data_final
), documentos AS (
  SELECT '11' AS cod_dip, coalesce(pc.uf, n.uf) AS uf, coalesce(pc.descricao, n.nome_municipio) AS cidade,
         coalesce(pc.codigo_gia, n.codigo_gia_dest) AS municipio, n.valor_total AS valor
  FROM (SELECT DISTINCT n.id_nota_fiscal, n.sequencial_nota_entrada, n.id_entidade, n.uf, n.nome_municipio,
               n.codigo_gia_dest, n.valor_total
        FROM torva_fis.v_nota_entrada_icms n
        WHERE n.codigo_empresa IN (SELECT torva_fis.grupo_empresas(:codigo_empresa, 'R'))
          AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
          AND n.origem = 'FE'
          AND coalesce(n.situacao_nfe, '') NOT IN ('C', 'G')) n
  LEFT JOIN torva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = n.sequencial_nota_entrada
  LEFT JOIN torva_pec.propriedade_rural pr ON pr.id_propriedade_rural = ne.id_propriedade_rural
  LEFT JOIN torva_fin.cep pp ON replace(pp.cep, '-', '') = replace(pr.cep, '-', '')
  LEFT JOIN torva_fin.cidade pc ON pc.id_cidade = pp.codigo_cidade
  LEFT JOIN torva_pec.pecuarista pe ON pe.id_entidade = n.id_entidade
  WHERE coalesce(pc.codigo_gia, n.codigo_gia_dest) IS NOT NULL
    AND coalesce(pe.tipo_pessoa, 'J') NOT IN ('A', 'C')
  UNION ALL
  SELECT '23', uf, descricao, codigo_gia, valor_total FROM frete
  UNION ALL
  SELECT '23', uf, descricao, codigo_gia, valor_total FROM ctr
  UNION ALL
  SELECT '23', uf, nome_municipio, codigo_gia, valor_total FROM cte
  UNION ALL
  SELECT '23', CASE WHEN t.uf = 'SP' THEN t.uf ELSE t.uf_empresa END,
         CASE WHEN t.uf = 'SP' THEN t.nome_municipio ELSE ec.descricao END,
         CASE WHEN t.uf = 'SP' THEN t.codigo_gia ELSE ec.codigo_gia END, t.valor_total
  FROM transporte t
  JOIN torva_fis.empresa em ON em.codigo_empresa = t.codigo_empresa
  LEFT JOIN torva_fin.cep ep ON replace(ep.cep, '-', '') = replace(em.cep, '-', '')
  LEFT JOIN torva_fin.cidade ec ON ec.id_cidade = ep.codigo_cidade
  WHERE t.data_emissao BETWEEN :data_inicial AND :data_final
    AND (t.uf = 'SP' OR t.uf_empresa = 'SP')
    AND t.id_nota_fiscal NOT IN (SELECT id_nota_fiscal FROM frete UNION ALL SELECT id_nota_fiscal FROM ctr
                                 UNION ALL SELECT id_nota_fiscal FROM cte)
  UNION ALL
  SELECT '25', s.uf, s.nome_municipio, s.codigo_gia, s.valor_total
  FROM saidas s
  WHERE s.data_emissao BETWEEN :data_inicial AND :data_final
    AND (left(trunc(s.cfop)::bigint::text, 3) IN ('542', '543', '544', '545', '546', '641', '642', '643', '644', '645', '646')
         OR trunc(s.cfop) IN (5153, 6153, 5251, 5299, 6251, 6299, 7251, 7299))
)
SELECT cod_dip, municipio, cidade, uf, sum(coalesce(valor, 0)) AS valor
FROM documentos
WHERE uf = 'SP'
GROUP BY cod_dip, municipio, cidade, uf
ORDER BY cod_dip, municipio NULLS FIRST, cidade NULLS FIRST
