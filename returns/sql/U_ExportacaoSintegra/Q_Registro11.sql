-- The informant's address record: the head office's register.
SELECT e.endereco, e.numero, e.identificacao_empresa, e.bairro, e.cep, e.diretor, e.fone
  FROM torva_fis.empresa e
 WHERE e.codigo_empresa = :codigo_matriz
