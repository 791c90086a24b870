INSERT INTO pg_temp.releitura_outra VALUES (1)
