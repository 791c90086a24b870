-- The assessment's result in the shape of register E110, ICMS and IPI side by side: the
-- database's summary, the one closing freezes and the exporters compare a closed assessment with.
SELECT r.*
FROM torva_fis.apuracao_resumo(CAST(:ID_APURACAO AS bigint), CAST(:CODIGO_EMPRESA AS integer),
                               CAST(:DATA_INICIAL AS date), CAST(:DATA_FINAL AS date)) r
