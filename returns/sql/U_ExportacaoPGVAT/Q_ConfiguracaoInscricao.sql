-- Whether the participants' state registrations go through the check (1) or not.
SELECT c.validar_inscricao_estadual
FROM torva.config_torva c
ORDER BY 1
LIMIT 1
