-- CR 05: the company's registration and CNPJ, digits only.
SELECT btrim(translate(coalesce(e.inscricao_estadual, ''), '.-', '')) AS ie,
       translate(btrim(coalesce(e.cgc, '')), '.-/', '') AS cgc
FROM torva_fis.empresa e
WHERE e.codigo_empresa = :codigo_empresa
