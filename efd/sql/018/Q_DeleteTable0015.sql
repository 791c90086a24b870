-- Empties the session's 0015 work table.
DELETE FROM torva_nfe.temp_inscricao_estadual_0015
