-- The documents of the period that keep it from being assessed, as the period's indicator counts
-- them (the registration group consolidated).
SELECT t.tipo, t.origem, t.codigo_empresa, t.bloco_efd, t.pdv, t.modelo, t.especie, t.serie, t.documento,
       t.forma_emissao, t.data_emissao, t.data_saida_entrada, t.situacao, t.descricao_inconsistencia, t.apuracao
  FROM pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal(CAST(:P_CODIGO_EMPRESA AS integer),
                                                           CAST(:P_DATA_INICIAL AS timestamp),
                                                           CAST(:P_DATA_FINAL AS timestamp),
                                                           CAST(:P_CONSOLIDAR_EMPRESA_CNPJ AS integer)) t
 WHERE t.apuracao = 'ICMS/IPI'
