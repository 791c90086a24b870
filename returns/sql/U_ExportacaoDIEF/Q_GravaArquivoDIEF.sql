/*PRG# 26216*/
UPDATE torva_fis.apuracao_icms SET arquivo_dief = :arquivo_dief WHERE id_apuracao_icms = :id_apuracao_icms
