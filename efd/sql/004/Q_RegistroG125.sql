-- G125: the CIAP movements of the listed companies' assets in the period, by asset code and
-- instalment (movements without one last); SALDO_IN_ICMS, the ICMS of the balance rows, is G110's.
WITH movimentos AS (
  SELECT * FROM torva_fis.efd_ciap_movimentos_004(
    ARRAY(SELECT g FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
    CAST(:data_inicial AS date), CAST(:data_final AS date))
)
SELECT 'G125' AS reg, m.cod_ind_bem, torva_fis.efd_data(m.dt_mov) AS dt_mov, m.tipo_mov,
       torva_fis.efd_valor(m.vl_op) AS vl_imob_icms_op, torva_fis.efd_valor(m.vl_st) AS vl_imob_icms_st,
       torva_fis.efd_valor(m.vl_frt) AS vl_imob_icms_frt, torva_fis.efd_valor(m.vl_dif) AS vl_imob_icms_dif,
       lpad(m.num_parc::text, 3, '0') AS num_parc, torva_fis.efd_valor(m.vl_parc) AS vl_parc_pass,
       m.id_bem
FROM movimentos m
ORDER BY m.cod_ind_bem COLLATE "C", m.num_parc NULLS LAST, m.tipo_mov, m.dt_mov
