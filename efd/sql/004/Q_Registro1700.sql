-- 1700: the contingency runs of the period's invoices (register C100, emission form 2 or 5) of the
-- listed companies: entries by booking date, exits by issue date; per device, series, run end and
-- authorisation, from the smallest number of the run. A run is the numbers without a gap of a
-- company, series and contingency parameter issued or entered in contingency in the period.
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
documentos AS (
  SELECT nf.codigo_empresa, trim(nf.forma_emissao) AS forma, nf.serie, nf.numero_documento, nf.id_param_nfe_contingencia
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  WHERE nf.tipo_documento = 0
    AND trim(nf.forma_emissao) IN ('2', '5')
    AND nf.efd_lancada
    AND ca.efd_registroc100 = 1 AND ca.livro_fiscal = 1
  UNION ALL
  SELECT nf.codigo_empresa, trim(nf.forma_emissao), nf.serie, nf.numero_documento, nf.id_param_nfe_contingencia
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  WHERE nf.tipo_documento = 1
    AND trim(nf.forma_emissao) IN ('2', '5')
    AND nf.efd_emitida
    AND ca.efd_registroc100 = 1 AND ca.livro_fiscal = 1
),
numeros AS (
  SELECT x.codigo_empresa, x.serie, x.id_param_nfe_contingencia, x.n,
         x.n - row_number() OVER (PARTITION BY x.codigo_empresa, x.serie, x.id_param_nfe_contingencia ORDER BY x.n) AS ilha
  FROM (SELECT DISTINCT nf.codigo_empresa, nf.serie, nf.id_param_nfe_contingencia, nf.numero_documento AS n
        FROM pg_temp.efd_notas_mes nf
        WHERE trim(nf.forma_emissao) IN ('2', '5')) x
),
fins AS (
  SELECT u.*, max(u.n) OVER (PARTITION BY u.codigo_empresa, u.serie, u.id_param_nfe_contingencia, u.ilha) AS fim
  FROM numeros u
)
SELECT '1700' AS reg,
       CASE WHEN d.forma = '2' THEN '02' ELSE '01' END AS cod_disp,
       '55' AS cod_mod,
       d.serie AS ser,
       NULL::text AS sub,
       min(d.numero_documento) AS num_doc_ini,
       f.fim AS num_doc_fim,
       coalesce(nullif(trim(p.numero_autorizacao), ''), '0') AS num_aut
FROM documentos d
LEFT JOIN fins f ON f.codigo_empresa = d.codigo_empresa AND f.n = d.numero_documento
                AND f.serie IS NOT DISTINCT FROM d.serie
                AND f.id_param_nfe_contingencia IS NOT DISTINCT FROM d.id_param_nfe_contingencia
LEFT JOIN torva_ven.parametros_nfe_contingencia p ON p.id_param_nfe_contingencia = d.id_param_nfe_contingencia
GROUP BY d.forma, d.serie, f.fim, coalesce(nullif(trim(p.numero_autorizacao), ''), '0')
ORDER BY d.serie, min(d.numero_documento), f.fim, cod_disp
