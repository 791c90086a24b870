-- The copies of a partial assessment's entry in its principal.
DELETE FROM TORVA_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS_ITEM_PARCIAL = :ID_APURACAO_ICMS_ITEM
