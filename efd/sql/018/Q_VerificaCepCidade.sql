-- The assessment's company with a known CEP and city. Without them 0000 and 0100 have no row,
-- so the run is refused before anything is written.
SELECT e.codigo_empresa
FROM torva_fis.apuracao_icms a
JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
JOIN torva_fin.cep c ON replace(c.cep, '-', '') = replace(trim(e.cep), '-', '')
JOIN torva_fin.cidade ci ON ci.id_cidade = c.codigo_cidade
WHERE a.id_apuracao_icms = :id_apuracao_icms
