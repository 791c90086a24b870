-- C115: collection at the note's own company and delivery at its order's delivery place, for
-- an exit of a category writing C115 in the book.
-- The parent's note is read from the run's month (pg_temp.efd_notas_mes).
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
)
SELECT 'C115' AS reg, '0' AS ind_carga,
       CASE WHEN em.tipo_pessoa = 'J' THEN translate(em.cgc, '.-/', '') END AS cnpj_col,
       translate(em.inscricao_estadual, '.-/', '') AS ie_col,
       CASE WHEN em.tipo_pessoa = 'F' THEN translate(em.cgc, '.-/', '') END AS cpf_col,
       lpad(cie.codigo_municipio_ibge::text, 7, '0') AS cod_mun_col,
       CASE WHEN nf.tipo_dest = 'J' THEN torva.so_numero(nf.cnpj_cpf_dest) END AS cnpj_entg,
       CASE WHEN coalesce(nf.tipo_dest, ' ') <> 'E' THEN torva.so_numero(nf.inscricao_estadual_dest) END AS ie_entg,
       CASE WHEN nf.tipo_dest = 'F' THEN torva.so_numero(nf.cnpj_cpf_dest) END AS cpf_entg,
       lpad(cil.codigo_municipio_ibge::text, 7, '0') AS cod_mun_entg,
       d.ordem AS ordem_pai
FROM docs d
JOIN pg_temp.efd_notas_mes nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 1
JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
JOIN torva_mat.nota_saida ns ON ns.id_nota_fiscal = nf.id_nota_fiscal
JOIN torva_ven.pedido pe ON pe.sequencial_pedido = ns.sequencial_pedido
JOIN torva_fin.local_entrega le ON le.sequencial_local_entrega = pe.sequencial_local_entrega
LEFT JOIN torva_fin.cep cl ON replace(cl.cep, '-', '') = replace(trim(le.cep), '-', '')
LEFT JOIN torva_fin.cidade cil ON cil.id_cidade = cl.codigo_cidade
JOIN torva_fis.empresa em ON em.codigo_empresa = nf.codigo_empresa
LEFT JOIN torva_fin.cep ce ON replace(ce.cep, '-', '') = replace(trim(em.cep), '-', '')
LEFT JOIN torva_fin.cidade cie ON cie.id_cidade = ce.codigo_cidade
WHERE ca.efd_registroc115 = 1 AND ca.livro_fiscal = 1
ORDER BY d.ordem, ns.sequencial_nota_saida
