-- The descriptions of the annual quadro shown, filled by the window from its item table.
SELECT CAST(NULL AS numeric) AS id, CAST(NULL AS varchar(73)) AS ds
 WHERE false
