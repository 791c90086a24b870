-- E300 of layout 010: one line per DIFAL row of the assessment (a state with a DIFAL and an FCP
-- row has two), each carrying its row's id for E310 to E316; the company's own state, without an
-- id, when the assessment has none.
WITH cab AS (
  SELECT a.id_apuracao_icms, a.data_inicial, a.data_final, e.uf
  FROM torva_fis.apuracao_icms a
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
  WHERE a.id_apuracao_icms = :p_id_apuracao_icms
),
estados AS (
  SELECT d.uf, d.id_apuracao_difal FROM cab JOIN torva_fis.apuracao_difal d ON d.id_apuracao_icms = cab.id_apuracao_icms
  UNION ALL
  SELECT cab.uf, NULL::bigint FROM cab
  WHERE NOT EXISTS (SELECT 1 FROM torva_fis.apuracao_difal d WHERE d.id_apuracao_icms = cab.id_apuracao_icms)
)
SELECT 'E300' AS reg, s.uf,
       torva_fis.efd_data(cab.data_inicial) AS dt_ini,
       torva_fis.efd_data(cab.data_final) AS dt_fin,
       s.id_apuracao_difal
FROM estados s, cab
WHERE s.uf IS NOT NULL
ORDER BY s.uf COLLATE "C", s.id_apuracao_difal
