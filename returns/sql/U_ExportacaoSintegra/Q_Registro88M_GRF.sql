-- Type 88 M (GRF): the assessed company's declaration of a period without GRF movement.
SELECT e.cgc, 'Sem Movimento de Entradas/Saídas' AS mensagem
  FROM torva_fis.empresa e
 WHERE e.codigo_empresa = :codigo_empresa
