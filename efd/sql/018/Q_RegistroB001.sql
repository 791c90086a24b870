-- B001: block B carries no data in this layout (IND_DAD 1).
SELECT 'B001' AS reg, '1' AS ind_dad
