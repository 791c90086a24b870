-- H005: the inventory's base date and total (the block-H pass read them), motive 01.
SELECT 'H005' AS reg, CAST(:h005_dt_inv AS text) AS dt_inv, CAST(:h005_vl_inv AS text) AS vl_inv, '01' AS mot_inv
