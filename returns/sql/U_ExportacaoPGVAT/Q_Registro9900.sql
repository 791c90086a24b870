-- 9900: the register counts of the run (IN-list key 2) that wrote a line, by register code.
SELECT /*PRG# 8819*/ '9900' AS reg, c.caracter AS reg_blc, trunc(c.numero)::bigint::text AS qtd_reg_blc
FROM torva.clausula_in c
WHERE c.chave = 2 AND c.numero > 0
ORDER BY c.caracter COLLATE "C"
