-- The typed lines of quadro 47: no row is read, the lines live in the window's cache.
SELECT CAST('47' AS varchar(2)) AS tipo, CAST('47' AS varchar(2)) AS quadro, CAST(NULL AS numeric) AS cod_municipio,
       CAST(NULL AS numeric) AS valor_compra
 WHERE false
