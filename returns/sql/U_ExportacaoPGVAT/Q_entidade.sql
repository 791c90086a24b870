-- An entity's registration as the file carries it ('ISENTO' in any case and empty give ' ') and
-- its state.
SELECT /*PRG# 8819*/
       CASE WHEN upper(trim(e.rg_inscricao)) = 'ISENTO' OR nullif(trim(e.rg_inscricao), '') IS NULL THEN ' '
            ELSE translate(trim(e.rg_inscricao), '.-/', '') END AS id_st,
       e.uf AS uf_st
FROM torva_ven.entidade e
WHERE e.id_entidade = :id_entidade
