-- A company of the run's list as the user typed it: its code, "(" code ") " name and state,
-- only when the user may reach it.
SELECT /*PRG# 8819*/ e.codigo_empresa,
       '(' || lpad(e.codigo_empresa::text, 2, '0') || ') ' || e.razao_social AS razao_social,
       e.uf
FROM torva_fis.empresa e
WHERE e.codigo_empresa = CAST(:codigo_empresa AS integer)
  AND e.codigo_empresa IN (SELECT p.codigo_empresa FROM torva.empresas_permitidas p)
ORDER BY 2
