-- The typed lines of an annual quadro (80 to 84): no row is read, the lines live in the window's cache.
SELECT CAST(NULL AS numeric) AS item, CAST(NULL AS numeric) AS conteudo
 WHERE false
