-- The typed lines of quadro 12: no row is read, the lines live in the window's cache.
SELECT CAST('33' AS varchar(2)) AS tipo_registro, CAST('12' AS varchar(2)) AS quadro, CAST(NULL AS numeric) AS origem,
       CAST(NULL AS numeric) AS codigo_receita, CAST(NULL AS varchar(10)) AS data, CAST(NULL AS numeric) AS valor,
       CAST(NULL AS numeric) AS classe, CAST(NULL AS numeric) AS acordo
 WHERE false
