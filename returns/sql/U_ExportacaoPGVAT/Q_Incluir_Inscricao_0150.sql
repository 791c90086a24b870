INSERT INTO torva_nfe.temp_inscricao_estadual_0150
  (inscricao_estadual_dest, tipo_dest, id_entidade_dest, nome_dest, codigo_pais_dest, cnpj_dest, cpf_dest,
   codigo_municipio_dest, suframa_dest, logradouro_dest, numero_dest, bairro_dest, codigo_cliente, uf_dest, cep, fone)
VALUES
  (:inscricao_estadual_dest, :tipo_dest, :id_entidade_dest, :nome_dest, :codigo_pais_dest, :cnpj_dest, :cpf_dest,
   :codigo_municipio_dest, :suframa_dest, :logradouro_dest, :numero_dest, :bairro_dest, :codigo_cliente, :uf_dest,
   :cep, :fone)
