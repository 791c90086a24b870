-- The period's documents issued in contingency whose authorisation is still missing.
SELECT count(1) AS total
FROM pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal(:P_CODIGO_EMPRESA, :P_DATA_INICIAL, :P_DATA_FINAL,
                                                         :P_CONSOLIDAR_EMPRESA_CNPJ) i
WHERE i.apuracao = 'ICMS/IPI'
  AND i.forma_emissao IN ('Contigencia', 'SCAN', 'DPEC', 'FS-DA')
