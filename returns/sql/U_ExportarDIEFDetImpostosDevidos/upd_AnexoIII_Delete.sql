DELETE FROM torva_fis.dief_anexo_iii WHERE id_dief_anexo_iii = :OLD_ID_DIEF_ANEXO_III
