SELECT /*PRG# 8819*/ '9001' AS reg, '0' AS ind_mov
