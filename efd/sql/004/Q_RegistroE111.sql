-- E111: the adjustment items of the principal assessments E110 sums, in historic order; the
-- code is the company's state and the kind the historic's type, reversal and extra-assessment
-- switch give.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g)
SELECT 'E111' AS reg,
       torva_fis.efd_codigo_ajuste_apuracao(e.uf, h.tipo, h.estorno, h.extra_apuracao) AS cod_aj_apur,
       trim(h.descricao) AS descr_compl_aj,
       torva_fis.efd_numero(i.valor) AS vl_aj_apur
FROM torva_fis.apuracao_icms a
JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms = a.id_apuracao_icms
JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
WHERE a.tipo = 'P' AND a.codigo_empresa IN (SELECT codigo_empresa FROM lista)
  AND a.data_inicial >= CAST(:data_inicial AS date)
  AND a.data_final <= (date_trunc('month', CAST(:data_final AS date)) + interval '1 month - 1 day')::date
ORDER BY i.id_historico_icms, a.id_apuracao_icms, i.id_apuracao_icms_item
