-- The latest assessment of any company whose DIEF parameters are all filled.
SELECT max(id_apuracao_icms) AS id_apuracao_icms
  FROM torva_fis.apuracao_icms
 WHERE tipo_declaracao_dief IS NOT NULL AND tipo_tributacao_imposto_dief IS NOT NULL
   AND forma_tributacao_imposto_dief IS NOT NULL AND tipo_contribuinte_dief IS NOT NULL
   AND nome_contador_dief IS NOT NULL
