-- K990: the lines of block K, this one included.
SELECT 'K990' AS reg, CAST(:qtd_lin_k AS integer) AS qtd_lin_k
