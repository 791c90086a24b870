-- Whether the state registrations of 0015 and 0150 go through the check (1) or not.
SELECT c.validar_inscricao_estadual
FROM torva.config_torva c
LIMIT 1
