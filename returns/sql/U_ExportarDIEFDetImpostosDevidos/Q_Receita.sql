-- The revenue of a code.
SELECT id_dief_outras_obrigacoes, codigo, descricao FROM torva_fis.dief_outras_obrigacoes WHERE codigo = :codigo
ORDER BY id_dief_outras_obrigacoes LIMIT 1
