-- 0001: block 0 always has data (0000 and 0100 at least).
SELECT '0001' AS reg, '0' AS ind_mov
