-- D001: IND_MOV '0' when the block has data (tem_movimento 1), else '1'.
SELECT 'D001' AS reg, CASE WHEN CAST(:tem_movimento AS integer) = 1 THEN '0' ELSE '1' END AS ind_mov
