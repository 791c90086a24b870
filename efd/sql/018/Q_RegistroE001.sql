-- E001: block E always has data (the ICMS assessment of the period).
SELECT 'E001' AS reg, '0' AS ind_mov
