-- The ICMS/IPI documents of the period that keep it from being assessed; with :P_SEM_CONTINGENCIA
-- 'S' those issued in contingency are left out.
SELECT COUNT(1) AS total
FROM pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal(CAST(:P_CODIGO_EMPRESA AS integer),
                                                         CAST(:P_DATA_INICIAL AS timestamp),
                                                         CAST(:P_DATA_FINAL AS timestamp),
                                                         CAST(:P_CONSOLIDAR_EMPRESA_CNPJ AS integer)) t
WHERE t.apuracao = 'ICMS/IPI'
  AND (:P_SEM_CONTINGENCIA <> 'S'
       OR t.forma_emissao IS NULL
       OR t.forma_emissao NOT IN ('Contigencia', 'SCAN', 'DPEC', 'FS-DA'))
