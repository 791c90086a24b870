-- The per-state ICMS ST rows of the assessment.
CALL pkg_apuracao_icms_st.apurar_icms_st(:p_id_apuracao_icms)
