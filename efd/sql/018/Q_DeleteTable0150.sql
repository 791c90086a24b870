-- Empties the session's 0150 work table.
DELETE FROM torva_nfe.temp_inscricao_estadual_0150
