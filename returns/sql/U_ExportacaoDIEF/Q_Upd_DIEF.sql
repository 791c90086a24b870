-- The declaration parameters of the open assessment (the stamp comes after a written file).
UPDATE torva_fis.apuracao_icms
   SET tipo_declaracao_dief = :tipo_declaracao_dief,
       tipo_tributacao_imposto_dief = :tipo_tributacao_imposto_dief,
       forma_tributacao_imposto_dief = :forma_tributacao_imposto_dief,
       tipo_contribuinte_dief = :tipo_contribuinte_dief,
       troca_municipio_dief = :troca_municipio_dief,
       nome_contador_dief = :nome_contador_dief,
       cpf_contador_dief = :cpf_contador_dief,
       crc_contador_dief = :crc_contador_dief,
       email_contador_dief = :email_contador_dief,
       telefone_contador_dief = :telefone_contador_dief,
       uf_contador_dief = :uf_contador_dief,
       gera_dados_ano_anterior = :gera_dados_ano_anterior
 WHERE id_apuracao_icms = :id_apuracao_icms
