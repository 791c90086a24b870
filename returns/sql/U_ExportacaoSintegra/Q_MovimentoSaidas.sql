-- Whether the registration group has any output invoice in the period, whatever its switches and
-- the state filter; none when the run leaves the outputs out.
SELECT 1 AS tem
 WHERE CAST(:saida AS text) = 'S'
   AND EXISTS (SELECT 1 FROM torva_mat.nota_saida s
                WHERE s.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
                  AND s.data_emissao BETWEEN :data_inicial AND :data_final)
