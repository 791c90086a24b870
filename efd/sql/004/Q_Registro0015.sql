-- 0015: one line per state of the work table with its chosen registration.
SELECT DISTINCT '0015' AS reg, t.uf_dest AS uf_st, t.inscricao_estadual_dest AS id_st
FROM torva_nfe.temp_inscricao_estadual_0015 t
ORDER BY 2, 3
