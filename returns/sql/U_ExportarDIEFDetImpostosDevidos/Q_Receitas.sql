-- Every annex III revenue, for the search.
SELECT codigo AS "Código", descricao AS "Descrição" FROM torva_fis.dief_outras_obrigacoes ORDER BY codigo
