-- CR 05: the company's registration, CNPJ and CNAE, digits only.
SELECT btrim(translate(coalesce(e.inscricao_estadual, ''), '.-', '')) AS ie,
       translate(btrim(coalesce(e.cgc, '')), '.-/', '') AS cgc,
       coalesce(torva.so_numero(e.cnae), '') AS cnae
FROM torva_fis.empresa e
WHERE e.codigo_empresa = :codigo_empresa
