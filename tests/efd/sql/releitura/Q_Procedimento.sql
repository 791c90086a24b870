-- A procedure: what it reads cannot be told from the text.
CALL pg_temp.releitura_procedimento()
