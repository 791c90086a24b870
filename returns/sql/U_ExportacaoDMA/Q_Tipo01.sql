/*PRG 8524*/
-- One establishment per head-office company with a postal code and a city.
SELECT m.codigo_empresa, m.inscricao, m.razao_social, coalesce(torva.so_numero(m.cnae), '') AS cnae,
       ci.codigo_municipio_ibge
  FROM matriz m
  JOIN torva_fin.cep cp ON replace(cp.cep, '-', '') = replace(m.cep, '-', '')
  JOIN torva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
 ORDER BY m.codigo_empresa
