-- The launcher's company with a known CEP and city. Without them 0000 has no row, so the run is
-- refused before anything is written.
SELECT e.codigo_empresa
FROM torva_fis.empresa e
JOIN torva_fin.cep c ON replace(c.cep, '-', '') = replace(trim(e.cep), '-', '')
JOIN torva_fin.cidade ci ON ci.id_cidade = c.codigo_cidade
WHERE e.codigo_empresa = :codigo_empresa
