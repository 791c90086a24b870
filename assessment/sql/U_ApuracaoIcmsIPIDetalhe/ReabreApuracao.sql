-- "Reabrir": the database empties the stamps of the assessment, its partials and their IPI rows.
CALL pkg_apuracao_icms.reabrir_apuracao(CAST(:ID_APURACAO_ICMS AS bigint))
