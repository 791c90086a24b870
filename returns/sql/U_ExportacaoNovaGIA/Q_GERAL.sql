-- MT "GERAL": the company with the city of its postal code and the fiscal-year configuration of
-- its head company (the company it is a branch of, or itself), covering the period's first day.
-- No row when the postal code or the configuration is missing.
SELECT translate(coalesce(e.inscricao_estadual, ''), '.- ', '') AS ie,
       e.tipo_contribuinte,
       e.razao_social,
       e.fone,
       e.escrita_contabil_regular,
       e.data_jucemat,
       e.data_sefaz,
       c.codigo_gia AS municipio_origem,
       coalesce(nullif(translate(coalesce(e.cnae, ''), ' .-', ''), ''), '5154301') AS cnae_fiscal,
       left(translate(coalesce(x.contador_crc, ''), '/-', ''), 11) AS crc_contabilista,
       current_date AS data_geracao,
       e.versao_front_end
FROM torva_fis.empresa e
JOIN torva_fin.cep p ON replace(p.cep, '-', '') = replace(e.cep, '-', '')
JOIN torva_fin.cidade c ON c.id_cidade = p.codigo_cidade
JOIN LATERAL (SELECT coalesce((SELECT f.codigo_empresa FROM torva_fis.filial f
                               WHERE f.codigo_empresa_filial = e.codigo_empresa AND coalesce(f.coligada, 0) = 0
                               ORDER BY f.id_filial LIMIT 1), e.codigo_empresa) AS matriz) m ON true
JOIN LATERAL (SELECT ce.contador_crc FROM torva_fis.configuracao_exercicio ce
              WHERE ce.codigo_empresa = m.matriz
                AND CAST(:data_inicial AS date) BETWEEN ce.data_inicio AND ce.data_final
              ORDER BY ce.data_inicio DESC, ce.id_configuracao_exercicio
              LIMIT 1) x ON true
WHERE e.codigo_empresa = :codigo_empresa
