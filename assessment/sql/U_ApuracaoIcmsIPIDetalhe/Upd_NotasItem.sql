-- The review stamps of an invoice item whose review flag the window changed: the database user
-- and date while it is reviewed, nothing once it is not. The flag itself is left as it is.
UPDATE torva_nfe.item_nota
   SET usuario_conferido = CASE WHEN coalesce(:CONFERIDO, 0) <> 0 THEN upper(session_user::text) END,
       data_conferido = CASE WHEN coalesce(:CONFERIDO, 0) <> 0 THEN LOCALTIMESTAMP(0) END
 WHERE id_item_nota = :OLD_ID_ITEM_NOTA
