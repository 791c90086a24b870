/*PRG 8524*/
-- The responsible person: the accountant of the configuration covering the month (the highest id
-- among several) of a head-office company with a postal code and a city.
SELECT coalesce(torva.so_numero(trim(c.contador_cpf)), '') AS cpf, c.contador_nome
  FROM matriz m
  JOIN torva_fin.cep cp ON replace(cp.cep, '-', '') = replace(m.cep, '-', '')
  JOIN torva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
  JOIN torva_fis.configuracao_exercicio c ON c.codigo_empresa = m.codigo_empresa
 WHERE c.data_inicio <= :data_inicial
   AND date_trunc('month', c.data_final) >= :data_inicial
 ORDER BY c.id_configuracao_exercicio DESC, m.codigo_empresa
 LIMIT 1
