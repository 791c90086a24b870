-- The accountant of the fiscal-year configuration of the group's head office (no branch), the
-- lowest configuration first.
SELECT c.contador_nome, c.contador_cpf, c.contador_crc, c.contador_email, c.contador_fone, c.contador_uf
  FROM torva_fis.configuracao_exercicio c
 WHERE c.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
   AND extract(year FROM c.data_inicio) BETWEEN extract(year FROM CAST(:data_inicial AS date))
                                            AND extract(year FROM CAST(:data_final AS date))
   AND NOT EXISTS (SELECT 1 FROM torva_fis.filial f WHERE f.codigo_empresa_filial = c.codigo_empresa)
 ORDER BY c.id_configuracao_exercicio
 LIMIT 1
