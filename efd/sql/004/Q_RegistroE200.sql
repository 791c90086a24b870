-- E200: one line per state of the tax-substitution assessments ('ST' pages) of the principal
-- assessments E110 sums, with the period's dates; the ST assessment's id binds E210, E220 and
-- E250. A state without such an assessment has no ICMS-ST to declare.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g)
SELECT 'E200' AS reg, s.uf, torva_fis.efd_data(CAST(:data_inicial AS date)) AS dt_ini,
       torva_fis.efd_data(CAST(:data_final AS date)) AS dt_fim,
       s.id_apuracao_icms_st
FROM torva_fis.apuracao_icms a
JOIN torva_fis.apuracao_icms_st s ON s.id_apuracao_icms = a.id_apuracao_icms
WHERE a.tipo = 'P' AND a.codigo_empresa IN (SELECT codigo_empresa FROM lista)
  AND a.data_inicial >= CAST(:data_inicial AS date)
  AND a.data_final <= (date_trunc('month', CAST(:data_final AS date)) + interval '1 month - 1 day')::date
ORDER BY s.uf, a.codigo_empresa, s.id_apuracao_icms_st
