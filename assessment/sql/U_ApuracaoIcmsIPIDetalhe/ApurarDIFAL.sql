-- The per-state DIFAL and FCP rows of the assessment.
CALL pkg_apuracao_difal.apurar_difal(:p_id_apuracao_icms)
