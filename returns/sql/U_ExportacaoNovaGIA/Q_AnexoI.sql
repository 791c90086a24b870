-- MT annex I: transport services inside the state, by municipality (freight documents by their
-- city of collection, CT-e outputs by their own city).
WITH documentos AS (
  SELECT DISTINCT s.id_nota_fiscal, c.codigo_gia AS municipio, s.valor_total
  FROM torva_pec.frete_ctrc f
  JOIN (SELECT DISTINCT id_nota_fiscal, sequencial_nota_saida, valor_total FROM torva_fis.v_nota_saida_icms
        WHERE /*EMPRESA(I)*/ codigo_empresa = :codigo_empresa /*EMPRESA(F)*//*GRUPO(R) codigo_empresa IN (SELECT torva_fis.grupo_empresas(::codigo_empresa, 'R')) GRUPO(R)*/ AND situacao_nfe = 'A') s ON s.sequencial_nota_saida = f.sequencial_nota_saida_frete
  JOIN torva_fin.cidade c ON c.id_cidade = f.id_cidade_coleta
  JOIN torva_mat.estado e ON e.uf = c.uf
  WHERE f.data_emissao BETWEEN :data_inicial AND :data_final
    AND c.codigo_gia IS NOT NULL AND e.codigo_regiao_uf = 'DE'
  UNION
  SELECT DISTINCT s.id_nota_fiscal, s.codigo_gia, s.valor_total
  FROM torva_fis.v_nota_saida_icms s
  JOIN torva_fis.cte t ON t.sequencial_nota_saida = s.sequencial_nota_saida
  JOIN torva_mat.estado e ON e.uf = s.uf
  WHERE /*EMPRESA(I)*/ s.codigo_empresa = :codigo_empresa /*EMPRESA(F)*//*GRUPO(R) s.codigo_empresa IN (SELECT torva_fis.grupo_empresas(::codigo_empresa, 'R')) GRUPO(R)*/ AND s.situacao_nfe = 'A'
    AND s.data_emissao BETWEEN :data_inicial AND :data_final
    AND s.codigo_gia IS NOT NULL AND e.codigo_regiao_uf = 'DE'
)
SELECT municipio AS codgmunicipio, sum(coalesce(valor_total, 0)) AS valrcontabil
FROM documentos
GROUP BY municipio
ORDER BY municipio
