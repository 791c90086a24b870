-- CR 30: DIPAM-B of the period, São Paulo only. Code 11: producer purchases; code 23: transport
-- services (freight documents with their own output, freight outputs of species CTR that no
-- freight document claims, and CT-e outputs). One row per document first, then summed.
WITH documentos AS (
  SELECT '11' AS cod_dip, n.uf AS uf, n.nome_municipio AS cidade, n.codigo_gia_dest AS municipio,
         n.valor_total AS valor, 0::bigint AS documento, n.id_nota_fiscal AS chave
  FROM torva_fis.v_nota_entrada_icms n
  WHERE n.codigo_empresa = :codigo_empresa
    AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
    AND n.origem = 'FE'
    AND coalesce(n.situacao_nfe, '') NOT IN ('C', 'G')
    AND n.codigo_gia IS NOT NULL
  GROUP BY n.id_nota_fiscal, n.uf, n.nome_municipio, n.codigo_gia_dest, n.valor_total
  UNION ALL
  SELECT '23', c.uf, c.descricao, c.codigo_gia, f.valor_total,
         CASE WHEN f.numero_ctrc IS NULL THEN torva.so_numero(s.documento)::bigint ELSE 0 END, f.id_frete_ctrc
  FROM torva_pec.frete_ctrc f
  JOIN (SELECT DISTINCT s.sequencial_nota_saida, s.documento
        FROM torva_fis.v_nota_saida_icms s
        WHERE s.codigo_empresa = :codigo_empresa
          AND s.situacao_nfe IN ('D', 'A')
          AND ((trunc(s.cfop) BETWEEN 5351 AND 5399) OR (trunc(s.cfop) BETWEEN 6351 AND 6399))) s
    ON s.sequencial_nota_saida = f.sequencial_nota_saida_frete
  JOIN torva_fin.cidade c ON c.id_cidade = f.id_cidade_coleta
  WHERE f.data_emissao BETWEEN :data_inicial AND :data_final
    AND c.codigo_gia IS NOT NULL
  UNION ALL
  SELECT '23', c.uf, c.descricao, c.codigo_gia, s.valor_total, torva.so_numero(s.documento)::bigint, s.id_nota_fiscal
  FROM (SELECT DISTINCT s.id_nota_fiscal, s.sequencial_nota_saida, s.documento, s.valor_total
        FROM torva_fis.v_nota_saida_icms s
        WHERE s.codigo_empresa = :codigo_empresa
          AND s.data_emissao BETWEEN :data_inicial AND :data_final
          AND upper(coalesce(s.especie, '')) = 'CTR'
          AND s.situacao_nfe IN ('D', 'A')
          AND ((trunc(s.cfop) BETWEEN 5351 AND 5399) OR (trunc(s.cfop) BETWEEN 6351 AND 6399))) s
  JOIN LATERAL (SELECT f.id_cidade_coleta
                FROM torva_pec.frete_ctrc f
                WHERE f.codigo_empresa = :codigo_empresa
                  AND f.numero_ctrc::text = torva.so_numero(s.documento)
                  AND f.sequencial_nota_saida_frete IS NULL
                  AND (f.valor_total IS NULL OR f.valor_total > 0)
                ORDER BY f.id_frete_ctrc
                LIMIT 1) f ON true
  LEFT JOIN torva_fin.cidade c ON c.id_cidade = f.id_cidade_coleta
  WHERE NOT EXISTS (SELECT 1 FROM torva_pec.frete_ctrc g
                    JOIN torva_fin.cidade gc ON gc.id_cidade = g.id_cidade_coleta AND gc.codigo_gia IS NOT NULL
                    WHERE g.sequencial_nota_saida_frete = s.sequencial_nota_saida)
  UNION ALL
  SELECT '23', s.uf, s.nome_municipio, s.codigo_gia, s.valor_total, torva.so_numero(s.documento)::bigint, s.id_nota_fiscal
  FROM (SELECT DISTINCT s.id_nota_fiscal, s.uf, s.nome_municipio, s.codigo_gia, s.documento, s.valor_total
        FROM torva_fis.v_nota_saida_icms s
        JOIN torva_fis.cte t ON t.sequencial_nota_saida = s.sequencial_nota_saida
        WHERE s.codigo_empresa = :codigo_empresa
          AND s.data_emissao BETWEEN :data_inicial AND :data_final
          AND s.situacao_nfe IN ('D', 'A')
          AND ((trunc(s.cfop) BETWEEN 5351 AND 5399) OR (trunc(s.cfop) BETWEEN 6351 AND 6399))) s
)
SELECT cod_dip, municipio, cidade, uf, documento, sum(coalesce(valor, 0)) AS valor
FROM documentos
WHERE uf = 'SP'
GROUP BY cod_dip, municipio, cidade, uf, documento
ORDER BY cod_dip, municipio NULLS FIRST, cidade NULLS FIRST, documento
