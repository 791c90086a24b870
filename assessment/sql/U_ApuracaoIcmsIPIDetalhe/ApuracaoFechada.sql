-- The closing stamps of an assessment as the database holds them now.
SELECT a.usuario_fechamento,
       a.data_fechamento
FROM torva_fis.apuracao_icms a
WHERE a.id_apuracao_icms = :ID_APURACAO_ICMS
