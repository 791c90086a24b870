-- Type 88 SME: the head office's declaration of a period without inputs.
SELECT e.cgc, e.inscricao_estadual, 'Sem movimento de entradas' AS mensagem
  FROM torva_fis.empresa e
 WHERE e.codigo_empresa = :codigo_matriz
