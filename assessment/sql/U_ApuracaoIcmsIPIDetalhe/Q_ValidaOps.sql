-- The production orders of the period still open although their production time is over, on the
-- lines of the registration group (same trimmed CNPJ and state registration) of the company.
SELECT p.id_tabela_pcp || '-' || to_char(p.data_programacao, 'DD/MM/YYYY') AS op
FROM torva_pcp.tabela_pcp p
JOIN torva_pcp.linha_producao l ON l.id_linha_producao = p.id_linha_producao
WHERE l.codigo_empresa IN (SELECT pkg_apuracao_icms.empresas(:codigo_empresa, 1))
  AND p.data_programacao BETWEEN :data_inicial AND :data_final
  AND p.situacao <> 'C'
  AND p.data_fechamento IS NULL
  AND p.data_programacao + p.dias_producao < :data
ORDER BY p.data_programacao, p.id_tabela_pcp
