-- K010: the kind of block K the assessment reports: '0' simplified (bloco_k_completo 2), '1'
-- complete (0), '2' the other forms (null included).
SELECT 'K010' AS reg,
       CASE a.bloco_k_completo WHEN 2 THEN '0' WHEN 0 THEN '1' ELSE '2' END AS ind_tp_leiaute
FROM torva_fis.apuracao_icms a
WHERE a.id_apuracao_icms = :id_apuracao_icms
