-- H005: the inventory's date and total as the pass before block 0 read them.
SELECT 'H005' AS reg, CAST(:h005_dt_inv AS text) AS dt_inv, CAST(:h005_vl_inv AS text) AS vl_inv
