-- D510: the items of each output bill, not cancelled, with their classification.
SELECT 'D510' AS reg,
       row_number() OVER (PARTITION BY p.ordem ORDER BY s.id_item_nota) AS num_item,
       s.codigo_produto AS cod_item,
       ci.codigo AS cod_class,
       torva_fis.efd_valor(coalesce(s.quantidade, 0), 3) AS qtd,
       trim(s.unidade_medida) AS unid,
       torva_fis.efd_valor_arredondado(coalesce(s.total_item, 0)) AS vl_item,
       torva_fis.efd_valor(coalesce(s.valor_desconto, 0)) AS vl_desc,
       lpad(s.cst_icms::text, 3, '0') AS cst_icms,
       trunc(s.cfop)::integer::text AS cfop,
       torva_fis.efd_valor(coalesce(s.base_calculo_icms, 0)) AS vl_bc_icms,
       torva_fis.efd_valor(coalesce(s.aliquota_icms, 0)) AS aliq_icms,
       torva_fis.efd_valor(coalesce(s.valor_icms, 0)) AS vl_icms,
       torva_fis.efd_valor(coalesce(s.base_calculo_icms_st, 0)) AS vl_bc_icms_uf,
       torva_fis.efd_valor(coalesce(s.valor_icms_st, 0)) AS vl_icms_uf,
       '0' AS ind_rec,
       s.id_entidade AS cod_part,
       torva_fis.efd_valor(coalesce(s.valor_pis, 0)) AS vl_pis,
       torva_fis.efd_valor(coalesce(s.valor_cofins, 0)) AS vl_cofins,
       NULL::text AS cod_cta,
       p.ordem AS ordem_pai
FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN pg_temp.efd_mes s ON s.tipo_documento = 1 AND s.id_nota_fiscal = p.id
LEFT JOIN torva_mat.material m ON m.codigo_material = s.codigo_material
LEFT JOIN torva_fis.classificacao_item_nfe ci ON ci.id_classificacao_item_nfe = m.id_classificacao_item_nfe
WHERE coalesce(s.situacao_nfe, ' ') NOT IN ('C', 'G') AND s.gerarregistroitem = 1
ORDER BY p.ordem, s.id_item_nota
