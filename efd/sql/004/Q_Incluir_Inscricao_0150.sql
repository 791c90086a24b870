-- Stores the participants with their chosen registrations, in the order they were chosen, each
-- text within its column of the work table.
INSERT INTO torva_nfe.temp_inscricao_estadual_0150
  (inscricao_estadual_dest, tipo_dest, id_entidade_dest, nome_dest, codigo_pais_dest, cnpj_dest, cpf_dest,
   codigo_municipio_dest, suframa_dest, logradouro_dest, numero_dest, bairro_dest, codigo_cliente, uf_dest)
SELECT substr(v.ie, 1, 20), v.tipo, v.cod_part, substr(v.nome, 1, 100), v.cod_pais, substr(v.cnpj, 1, 14),
       substr(v.cpf, 1, 11), v.cod_mun, substr(v.suframa, 1, 9), substr(v."END", 1, 100), substr(v.num, 1, 10),
       substr(v.bairro, 1, 60), v.codigo_cliente, v.uf
FROM unnest(CAST(:ie AS varchar[]), CAST(:tipo AS varchar[]), CAST(:cod_part AS varchar[]), CAST(:nome AS varchar[]),
            CAST(:cod_pais AS varchar[]), CAST(:cnpj AS varchar[]), CAST(:cpf AS varchar[]), CAST(:cod_mun AS varchar[]),
            CAST(:suframa AS varchar[]), CAST(:endereco AS varchar[]), CAST(:num AS varchar[]), CAST(:bairro AS varchar[]),
            CAST(:codigo_cliente AS varchar[]), CAST(:uf AS varchar[]))
     WITH ORDINALITY AS v(ie, tipo, cod_part, nome, cod_pais, cnpj, cpf, cod_mun, suframa, "END", num, bairro,
                          codigo_cliente, uf, ordem)
ORDER BY v.ordem
