-- 1700: the contingency runs of the period's NF-e (register C100, emission form 2 or 5) of the
-- registration group: inputs by the later of entry and emission date, outputs by emission
-- date; per device, series, run end and authorisation, from the smallest number of the run.
WITH grupo AS (
  SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS text)) AS codigo_empresa
),
-- The month's documents whose stored emission form can be 2 or 5 (a superset of the month
-- table's form 2 and 5: its number is the form's digits), through their partial indexes; the
-- month table is then read by these documents alone, each with its own conditions.
contingencia AS (
  SELECT nf.id_nota_fiscal, nf.numero_documento, nf.id_param_nfe_contingencia
  FROM torva_nfe.nota_fiscal nf
  WHERE nf.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND ltrim(nf.forma_emissao, '0') IN ('2', '5')
    AND (nf.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
         OR nf.data_saida_entrada BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))
), documentos AS (
  SELECT DISTINCT n.id_nota_fiscal, n.codigo_empresa, n.codigo_forma_emissao, n.serie, nf.numero_documento,
         nf.id_param_nfe_contingencia
  FROM contingencia nf
  JOIN pg_temp.efd_mes n ON n.id_nota_fiscal = nf.id_nota_fiscal
  WHERE n.tipo_documento = 0 AND n.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND n.registro_efd = 'C100' AND n.codigo_forma_emissao IN (2, 5)
    AND greatest(n.data_saida_entrada, n.data_emissao) BETWEEN :data_inicial AND :data_final
  UNION
  SELECT DISTINCT s.id_nota_fiscal, s.codigo_empresa, s.codigo_forma_emissao, s.serie, nf.numero_documento,
         nf.id_param_nfe_contingencia
  FROM contingencia nf
  JOIN pg_temp.efd_mes s ON s.id_nota_fiscal = nf.id_nota_fiscal
  WHERE s.tipo_documento = 1 AND s.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND s.registro_efd = 'C100' AND s.codigo_forma_emissao IN (2, 5)
    AND s.data_emissao BETWEEN :data_inicial AND :data_final
), numeros AS (
  -- The group's contingency numbers of the period (emission or entry date), each with its run:
  -- numbers without a gap per company, series and contingency parameter (torva_nfe.sequencia_contingencia
  -- for every document at once).
  SELECT x.codigo_empresa, x.serie, x.id_param_nfe_contingencia, x.n,
         x.n - row_number() OVER (PARTITION BY x.codigo_empresa, x.serie, x.id_param_nfe_contingencia ORDER BY x.n) AS ilha
  FROM (SELECT DISTINCT nf.codigo_empresa, nf.serie, nf.id_param_nfe_contingencia, nf.numero_documento AS n
        FROM torva_nfe.nota_fiscal nf
        WHERE nf.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
          AND trim(nf.forma_emissao) IN ('2', '5')
          AND (nf.data_emissao BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
               OR nf.data_saida_entrada BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date))) x
), fins AS (
  SELECT u.*, max(u.n) OVER (PARTITION BY u.codigo_empresa, u.serie, u.id_param_nfe_contingencia, u.ilha) AS fim
  FROM numeros u
), corridas AS (
  SELECT d.*, p.numero_autorizacao, f.fim
  FROM documentos d
  LEFT JOIN fins f ON f.codigo_empresa = d.codigo_empresa AND f.n = d.numero_documento
                  AND f.serie IS NOT DISTINCT FROM d.serie
                  AND f.id_param_nfe_contingencia IS NOT DISTINCT FROM d.id_param_nfe_contingencia
  LEFT JOIN torva_ven.parametros_nfe_contingencia p ON p.id_param_nfe_contingencia = d.id_param_nfe_contingencia
)
SELECT '1700' AS reg,
       CASE WHEN c.codigo_forma_emissao = 2 THEN '02' ELSE '01' END AS cod_disp,
       '55' AS cod_mod,
       c.serie AS ser,
       NULL::text AS sub,
       min(c.numero_documento) AS num_doc_ini,
       c.fim AS num_doc_fin,
       coalesce(nullif(trim(c.numero_autorizacao), ''), '0') AS num_aut
FROM corridas c
GROUP BY c.codigo_forma_emissao, c.serie, c.fim, c.numero_autorizacao
ORDER BY c.serie, min(c.numero_documento), c.fim, cod_disp
