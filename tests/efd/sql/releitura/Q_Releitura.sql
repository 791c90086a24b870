-- What the run wrote to key 5 of its list and to the test's table, with a bound value.
SELECT (SELECT count(*) FROM torva.clausula_in c WHERE c.chave = 5) AS lista,
       (SELECT count(*) FROM pg_temp.releitura_lida) AS tabela,
       CAST(:valor AS integer) AS valor
