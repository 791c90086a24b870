-- Type 88 SMS: the head office's declaration of a period without outputs.
SELECT e.cgc, e.inscricao_estadual, 'Sem movimento de saidas' AS mensagem
  FROM torva_fis.empresa e
 WHERE e.codigo_empresa = :codigo_matriz
