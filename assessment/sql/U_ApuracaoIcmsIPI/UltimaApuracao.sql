/*PRG# 8794*/
-- The company's newest assessment, whose parameters a new one starts from.
SELECT a.atividade_preponderante,
       a.nome_contador,
       a.cpf_contador,
       a.crc_contador,
       a.id_entidade_escritorio,
       a.gera_registro_c197,
       a.saida_credito_registro_e110,
       a.saida_registro_e111,
       a.devolucao_saida_debito_e110,
       a.devolucao_saida_credito_e110,
       a.id_historico_icms,
       hi.descricao AS descricao_historico_icms,
       a.devolucao_saida_e111
FROM torva_fis.apuracao_icms a
LEFT JOIN torva_fis.historico_icms hi ON hi.id_historico_icms = a.id_historico_icms
WHERE a.codigo_empresa = :codigo_empresa
  AND a.tipo = 'P'
  AND a.data_inicial IS NOT NULL
ORDER BY a.data_inicial DESC
LIMIT 1
