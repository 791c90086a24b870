-- MS "03": written under the same condition as "02", its amounts all zero.
SELECT 1 AS linha
WHERE EXISTS (SELECT 1
              FROM torva_fis.apuracao_icms a
              JOIN torva_fis.apuracao_icms_item i ON i.id_apuracao_icms = a.id_apuracao_icms
              JOIN torva_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms
              WHERE a.codigo_empresa = :codigo_empresa
                AND a.tipo = 'P'
                AND a.data_inicial = :data_inicial
                AND a.data_final = :data_final
                AND i.valor > 0
  /*HISTORICO_GIA(R) AND h.efd_gia = 1 AND coalesce(h.dief, 0) = 0 HISTORICO_GIA(R)*/)
