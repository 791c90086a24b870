-- Whether any input-invoice category is flagged for the GRF records.
SELECT N.*
  FROM TORVA_MAT.CATEGORIA_NOTA_ENTRADA N
 WHERE N.REGISTRO_88_GRF = 1
 LIMIT 1
