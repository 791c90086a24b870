-- Identification (88-10): the assessment's declaration parameters and its company's address.
SELECT a.data_inicial, a.tipo_declaracao_dief, a.tipo_tributacao_imposto_dief, a.forma_tributacao_imposto_dief,
       a.tipo_contribuinte_dief, a.troca_municipio_dief, a.nome_contador_dief, a.cpf_contador_dief,
       a.crc_contador_dief, a.email_contador_dief, a.telefone_contador_dief, a.uf_contador_dief,
       e.inscricao_estadual, e.cgc, e.razao_social, e.nome_fantasia,
       torva_fis.formata_logradouro(e.endereco, 'T') AS tipo_logradouro,
       torva_fis.formata_logradouro(e.endereco, 'L') AS nome_logradouro,
       torva_fis.formata_logradouro(e.endereco, 'N') AS numero_imovel,
       e.bairro, ci.codigo_gia, e.uf, e.cep, e.fone, e.e_mail
  FROM torva_fis.apuracao_icms a
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
  LEFT JOIN torva_fin.cep cp ON replace(cp.cep, '-', '') = replace(e.cep, '-', '')
  LEFT JOIN torva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
 WHERE a.id_apuracao_icms = :id_apuracao_icms
