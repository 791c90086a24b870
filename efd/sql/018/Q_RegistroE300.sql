-- E300: the states of the DIFAL and FCP assessment: those of the assessment's DIFAL rows, the
-- company's own state when there is none, and every state of the 0015 work table (each gets
-- its E310, of zeros when it has no DIFAL row; 011 has no states of the work table).
WITH cab AS (
  SELECT a.id_apuracao_icms, a.data_inicial, a.data_final, e.uf
  FROM torva_fis.apuracao_icms a
  JOIN torva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
  WHERE a.id_apuracao_icms = :p_id_apuracao_icms
),
estados AS (
  SELECT d.uf FROM cab JOIN torva_fis.apuracao_difal d ON d.id_apuracao_icms = cab.id_apuracao_icms
  UNION
  SELECT cab.uf FROM cab
  WHERE NOT EXISTS (SELECT 1 FROM torva_fis.apuracao_difal d WHERE d.id_apuracao_icms = cab.id_apuracao_icms)
  /*ESTADOS-0015-018(I)*/
  UNION
  SELECT t.uf_dest FROM torva_nfe.temp_inscricao_estadual_0015 t
  WHERE t.uf_dest IS NOT NULL
  /*ESTADOS-0015-018(F)*/
)
SELECT 'E300' AS reg, s.uf,
       torva_fis.efd_data(cab.data_inicial) AS dt_ini,
       torva_fis.efd_data(cab.data_final) AS dt_fin
FROM estados s, cab
WHERE s.uf IS NOT NULL
ORDER BY s.uf COLLATE "C"
