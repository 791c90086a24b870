-- "Fechar": the database stamps the assessment, its partials and their IPI rows.
CALL pkg_apuracao_icms.fechar_apuracao(CAST(:ID_APURACAO_ICMS AS bigint))
