-- The company of the run, only when the session's user may see it; its state picks the file form.
SELECT e.codigo_empresa,
       '(' || lpad(e.codigo_empresa::text, 2, '0') || ') ' || coalesce(e.razao_social, '') AS razao_social,
       e.uf
FROM torva_fis.empresa e
WHERE e.codigo_empresa = :codigo_empresa
  AND e.codigo_empresa IN (SELECT p.codigo_empresa FROM torva.empresas_permitidas p)
