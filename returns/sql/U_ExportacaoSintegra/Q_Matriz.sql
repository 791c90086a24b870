-- The head office of the registration group: the lowest code of the group that is not registered
-- as a branch; the company itself when every code of the group is one.
SELECT coalesce((SELECT min(g.codigo)
                   FROM unnest(CAST(:grupo AS bigint[])) AS g(codigo)
                  WHERE NOT EXISTS (SELECT 1 FROM torva_fis.filial f WHERE f.codigo_empresa_filial = g.codigo)),
                CAST(:codigo_empresa AS bigint)) AS codigo_matriz
