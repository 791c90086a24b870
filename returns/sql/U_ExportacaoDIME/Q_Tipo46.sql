-- The typed lines of quadro 46: no row is read, the lines live in the window's cache.
SELECT CAST('46' AS varchar(2)) AS tipo, CAST('46' AS varchar(2)) AS quadro, CAST(NULL AS numeric) AS sequencial,
       CAST(NULL AS numeric) AS ident_cod_reg, CAST(NULL AS numeric) AS valor, CAST(NULL AS numeric) AS origem
 WHERE false
/*PRG*/
