INSERT INTO pg_temp.releitura_lida VALUES (1)
