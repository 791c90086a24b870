-- The accountant of records 21 and 22: the configuration covering the month (the highest id among
-- several) of the head company (the head of a branch proper, else the company itself), with the
-- office's city by its postal code (none when the code has no city).
SELECT coalesce(torva.so_numero(e.inscricao_estadual), '') AS inscricao,
       c.id_configuracao_exercicio, c.contador_crc, c.contador_nome, c.end_escritorio_contabil,
       c.bairro_escritorio_contabil, c.num_escritorio_contabil,
       torva.so_numero(c.fone_escritorio_contabil) AS fone, torva.so_numero(c.cep_escritorio_contabil) AS cep,
       ci.uf, ci.codigo_gia, ci.descricao
  FROM (SELECT coalesce((SELECT min(f.codigo_empresa) FROM torva_fis.filial f
                          WHERE f.codigo_empresa_filial = :codigo_empresa AND f.coligada = 0),
                        :codigo_empresa) AS codigo_empresa) h
  JOIN torva_fis.empresa e ON e.codigo_empresa = h.codigo_empresa
  JOIN torva_fis.configuracao_exercicio c ON c.codigo_empresa = h.codigo_empresa
                                         AND c.data_inicio <= :data_inicial
                                         AND date_trunc('month', c.data_final) >= :data_inicial
  LEFT JOIN torva_fin.cep cp ON replace(cp.cep, '-', '') = replace(c.cep_escritorio_contabil, '-', '')
  LEFT JOIN torva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
 ORDER BY c.id_configuracao_exercicio DESC
 LIMIT 1
