-- Reads key 6 of the run's list.
SELECT count(*) AS lista FROM torva.clausula_in c WHERE c.chave = 6
