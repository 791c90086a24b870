SELECT /*PRG# EFD211*/ '5001' AS reg, CASE WHEN CAST(:tem_movimento AS integer) = 1 THEN '0' ELSE '1' END AS ind_mov
