-- 9900: one line per register written, from the run's register-count list (key 2). The code
-- order is the byte order, so the file does not depend on the server's collation.
SELECT '9900' AS reg, c.caracter AS reg_blc, c.numero AS qtd_reg_blc
FROM torva.clausula_in c
WHERE c.chave = 2 AND c.numero > 0
ORDER BY c.caracter COLLATE "C", c.numero
