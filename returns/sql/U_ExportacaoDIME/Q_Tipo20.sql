/*PRG8536*/
-- The accountants of the exercise configurations whose span (whole months) holds the month: the
-- company's own configurations and those of a head office that lists it as a branch.
SELECT DISTINCT c.contador_nome AS nome_contador, torva.so_numero(c.contador_cpf) AS cpf_contador
  FROM torva_fis.configuracao_exercicio c
  LEFT JOIN torva_fis.filial f ON f.codigo_empresa = c.codigo_empresa
 WHERE (c.codigo_empresa = :codigo_empresa OR f.codigo_empresa_filial = :codigo_empresa)
   AND :data_inicial BETWEEN date_trunc('month', c.data_inicio)::date
                         AND (date_trunc('month', c.data_final) + interval '1 month - 1 day')::date
 ORDER BY 2, 1
