-- Whether the registration group has any input document in the period, whatever its switches and
-- the state filter; none when the run leaves the inputs out.
SELECT 1 AS tem
 WHERE CAST(:entrada AS text) = 'S'
   AND EXISTS (SELECT 1 FROM torva_fis.v_nota_entrada_icms n
                WHERE n.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
                  AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final)
