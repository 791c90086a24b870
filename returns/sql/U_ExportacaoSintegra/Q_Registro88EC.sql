-- Type 88 EC: the accountants of the fiscal years holding the period's end, of the companies the
-- assessed one is registered as a branch of, with the person register's row of the same name.
SELECT DISTINCT c.contador_nome, en.cpf_cnpj, c.contador_crc, en.fone, en.e_mail
  FROM torva_fis.filial f
  JOIN torva_fis.configuracao_exercicio c ON c.codigo_empresa = f.codigo_empresa
       AND CAST(:data_final AS date) BETWEEN c.data_inicio AND c.data_final
  LEFT JOIN torva_ven.entidade en ON en.nome = c.contador_nome
 WHERE f.codigo_empresa_filial = :codigo_empresa
 ORDER BY c.contador_nome, en.cpf_cnpj, c.contador_crc, en.fone, en.e_mail
