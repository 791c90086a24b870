-- Stores the chosen registrations of the 0015 states, in the order they were chosen.
INSERT INTO torva_nfe.temp_inscricao_estadual_0015 (uf_dest, inscricao_estadual_dest)
SELECT v.uf, v.ie
FROM unnest(CAST(:uf_dest AS varchar[]), CAST(:inscricao_estadual_dest AS varchar[])) WITH ORDINALITY AS v(uf, ie, ordem)
ORDER BY v.ordem
