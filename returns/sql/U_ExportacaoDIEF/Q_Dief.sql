-- The parameters of the registration group's latest main assessment that has a DIEF generation.
SELECT a.id_apuracao_icms, a.tipo_declaracao_dief, a.tipo_tributacao_imposto_dief, a.forma_tributacao_imposto_dief,
       a.tipo_contribuinte_dief, a.troca_municipio_dief, a.nome_contador_dief, a.cpf_contador_dief,
       a.crc_contador_dief, a.email_contador_dief, a.telefone_contador_dief, a.uf_contador_dief,
       a.usuario_geracao_dief, a.data_geracao_dief
  FROM torva_fis.apuracao_icms a
 WHERE a.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
   AND a.tipo = 'P'
   AND a.usuario_geracao_dief IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM torva_fis.relacionamento_apuracao_icms r
                    WHERE r.id_apuracao_icms_parcial = a.id_apuracao_icms)
 ORDER BY a.id_apuracao_icms DESC
 LIMIT 1
