/*PRG 8524*/
-- Other information: one line per head-office company.
SELECT m.codigo_empresa, m.inscricao
  FROM matriz m
 ORDER BY m.codigo_empresa
