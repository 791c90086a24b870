-- The company's CAT 66 switches for records C197 and D197.
SELECT coalesce(e.gera_registro_c197_pcat66, 0) AS gera_registro_c197_pcat66,
       coalesce(e.gera_registro_d197_pcat66, 0) AS gera_registro_d197_pcat66
  FROM torva_fis.empresa e
 WHERE e.codigo_empresa = :CODIGO_EMPRESA
