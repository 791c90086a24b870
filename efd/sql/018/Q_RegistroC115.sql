-- C115: the collection and delivery places of an output of model 01, 1B or 04 whose order has a
-- delivery place: the company collects (its documents and the municipality of its postal code),
-- the document's entity receives at the delivery place's municipality. One line per distinct set.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
)
SELECT DISTINCT 'C115' AS reg,
       '0' AS ind_carga,
       CASE WHEN em.tipo_pessoa = 'J' THEN substr(translate(trim(em.cgc), '.-/', ''), 1, 14) ELSE ' ' END AS cnpj_col,
       coalesce(substr(translate(trim(em.inscricao_estadual), '.-/', ''), 1, 14), ' ') AS ie_col,
       CASE WHEN em.tipo_pessoa = 'F' THEN substr(translate(trim(em.cgc), '.-/', ''), 1, 11) ELSE ' ' END AS cpf_col,
       coalesce(lpad(cc.codigo_municipio_ibge::text, 7, '0'), ' ') AS cod_mun_col,
       CASE WHEN en.tipo_entidade = 'J' THEN coalesce(substr(torva.so_numero(en.cpf_cnpj), 1, 14), ' ') ELSE ' ' END AS cnpj_entg,
       CASE WHEN en.tipo_entidade <> 'E' THEN coalesce(substr(torva.so_numero(en.rg_inscricao), 1, 14), ' ') ELSE ' ' END AS ie_entg,
       CASE WHEN en.tipo_entidade = 'F' THEN coalesce(substr(torva.so_numero(en.cpf_cnpj), 1, 11), ' ') ELSE ' ' END AS cpf_entg,
       coalesce(lpad(ce.codigo_municipio_ibge::text, 7, '0'), ' ') AS cod_mun_entg,
       d.ordem AS ordem_pai
FROM docs d
JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 1
JOIN torva_mat.nota_saida ns ON ns.id_nota_fiscal = nf.id_nota_fiscal
JOIN torva_ven.pedido pe ON pe.sequencial_pedido = ns.sequencial_pedido
JOIN torva_fin.local_entrega le ON le.sequencial_local_entrega = pe.sequencial_local_entrega
JOIN torva_fis.empresa em ON em.codigo_empresa = nf.codigo_empresa
LEFT JOIN torva_ven.entidade en ON en.id_entidade = nf.id_entidade_dest
LEFT JOIN torva_fin.cep pc ON replace(pc.cep, '-', '') = replace(trim(em.cep), '-', '')
LEFT JOIN torva_fin.cidade cc ON cc.id_cidade = pc.codigo_cidade
LEFT JOIN torva_fin.cep pl ON replace(pl.cep, '-', '') = replace(trim(le.cep), '-', '')
LEFT JOIN torva_fin.cidade ce ON ce.id_cidade = pl.codigo_cidade
WHERE nf.id_nota_fiscal = ANY(CAST(:id_nota_fiscal AS bigint[]))
  AND trim(nf.modelo) IN ('01', '1B', '04')
ORDER BY d.ordem, 3, 4, 5, 6, 7, 8, 9, 10
