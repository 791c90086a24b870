/*PRG8536*/
-- The declarant: the company and every other code of its registration group that is not a branch.
SELECT e.codigo_empresa, torva.so_numero(e.inscricao_estadual) AS inscricao_estadual, e.razao_social
  FROM torva_fis.empresa e
  JOIN torva_fis.empresa b ON b.codigo_empresa = :codigo_empresa
 WHERE e.codigo_empresa = b.codigo_empresa
    OR (trim(e.cgc) = trim(b.cgc) AND trim(e.inscricao_estadual) = trim(b.inscricao_estadual)
        AND NOT EXISTS (SELECT 1 FROM torva_fis.filial f WHERE f.codigo_empresa_filial = e.codigo_empresa))
 ORDER BY e.codigo_empresa
