-- The company's registration group: every code with the same trimmed CNPJ and registration (the
-- company itself also without a registration). The returns take the group's documents.
SELECT e.codigo_empresa
  FROM torva_fis.empresa e
  JOIN torva_fis.empresa b ON b.codigo_empresa = :codigo_empresa
 WHERE e.codigo_empresa = b.codigo_empresa
    OR (trim(e.cgc) = trim(b.cgc) AND trim(e.inscricao_estadual) = trim(b.inscricao_estadual))
 ORDER BY e.codigo_empresa
