/*PRG# 8794*/
-- The accounting office must be an active supplier.
SELECT f.codigo_fornecedor
FROM torva_mat.fornecedor f
WHERE f.situacao = 'A'
  AND f.id_entidade = :id_entidade
LIMIT 1
