-- The generation stamp, when no assessment window takes it: the session's user and server time.
UPDATE torva_fis.apuracao_icms
   SET usuario_geracao_dief = :usuario_geracao_dief, data_geracao_dief = :data_geracao_dief
 WHERE id_apuracao_icms = :id_apuracao_icms
