-- C170: the items of a note (the parent passes only the notes whose model declares them), of a
-- category writing C170 in the book, with a quantity above zero at three decimals, numbered in
-- item order. Item codes as 0200 writes them (004: by the material's type; 003 and 002: 'P'
-- and 'M'); 002 keeps the description as stored and writes the CFOP as a plain number. The
-- parent's notes and their items are read from the run's month (pg_temp.efd_notas_mes and
-- pg_temp.efd_itens_mes). After the written fields, what the children are bound by: the item, the
-- item when it has a C172 line, its material and its product.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
), itens AS (
  SELECT d.ordem, i.id_item_nota, i.quantidade, i.unidade_medida, i.total_item, i.valor_desconto, i.cst_icms, i.cfop,
         i.base_calculo_icms, i.aliquota_icms, i.valor_icms, i.base_calculo_st, i.aliquota_icms_st, i.valor_icms_st,
         i.cst_ipi, i.base_calculo_ipi, i.aliquota_ipi, i.valor_ipi, i.cst_pis, i.base_calculo_pis, i.aliquota_pis,
         i.valor_pis, i.cst_cofins, i.base_calculo_cofins, i.aliquota_cofins, i.valor_cofins, i.codigo_material,
         i.codigo_produto,
         /*CODIGO-004(I)*/
         torva_fis.efd_item_saida('B', coalesce(mp.tipo_material, mi.tipo_material), i.codigo_produto,
                                  coalesce(mp.codigo_material, mi.codigo_material), p.codigo_produto, i.id_item_nota)
         /*CODIGO-004(F)*/
         /*CODIGO-003(R) torva_fis.efd_item_p(p.codigo_produto, i.codigo_produto, i.id_item_nota) CODIGO-003(R)*/ AS cod_item,
         coalesce(p.descricao, i.descricao) AS descricao_item,
         -- The exit items that have a C172 line: of a model-01 note of a category writing C172.
         CASE WHEN ca.efd_registroc172 = 1 AND trim(mo.codigo) = '01' THEN i.id_item_nota END AS id_item_c172
  FROM docs d
  JOIN pg_temp.efd_notas_mes nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 1
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  LEFT JOIN torva_fis.modelo_documento_efd mo ON mo.id_modelo_documento_efd = ca.id_modelo_documento_efd
  JOIN pg_temp.efd_itens_mes i ON i.id_nota_fiscal = nf.id_nota_fiscal
  LEFT JOIN torva_ven.produto p ON p.codigo_produto = i.codigo_produto
  LEFT JOIN torva_mat.material mp ON mp.codigo_material = p.codigo_material
  LEFT JOIN torva_mat.material mi ON mi.codigo_material = i.codigo_material
  WHERE ca.efd_registroc170 = 1 AND ca.livro_fiscal = 1
  UNION ALL
  SELECT d.ordem, i.id_item_nota, i.quantidade, i.unidade_medida, i.total_item, i.valor_desconto, i.cst_icms, i.cfop,
         i.base_calculo_icms, i.aliquota_icms, i.valor_icms, i.base_calculo_st, i.aliquota_icms_st, i.valor_icms_st,
         i.cst_ipi, i.base_calculo_ipi, i.aliquota_ipi, i.valor_ipi, i.cst_pis, i.base_calculo_pis, i.aliquota_pis,
         i.valor_pis, i.cst_cofins, i.base_calculo_cofins, i.aliquota_cofins, i.valor_cofins, i.codigo_material,
         i.codigo_produto,
         /*CODIGO-004(I)*/ torva_fis.efd_item_entrada(nf.origem, m.tipo_material, i.codigo_produto, m.codigo_material) /*CODIGO-004(F)*/
         /*CODIGO-003(R) torva_fis.efd_item_m(m.codigo_material, i.codigo_produto) CODIGO-003(R)*/,
         coalesce(m.nome, i.descricao), NULL::bigint
  FROM docs d
  JOIN pg_temp.efd_notas_mes nf ON nf.id_nota_fiscal = d.id AND nf.tipo_documento = 0
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  JOIN pg_temp.efd_itens_mes i ON i.id_nota_fiscal = nf.id_nota_fiscal
  LEFT JOIN torva_mat.material m ON m.codigo_material = i.codigo_material
  WHERE ca.efd_registroc170 = 1 AND ca.livro_fiscal = 1
), numerados AS /*DESCRICAO-004(I)*/ MATERIALIZED /*DESCRICAO-004(F)*/ (
  SELECT i.*, row_number() OVER (PARTITION BY i.ordem ORDER BY i.id_item_nota) AS num_item
  FROM itens i
  WHERE trunc(coalesce(i.quantidade, 0), 3) > 0
), descricoes AS (
  -- Each description cleaned once: the items of a batch repeat the few of their products (002,
  -- which keeps it as stored, reads none of this).
  SELECT x.descricao_item, trim(torva.tira_acento(translate(x.descricao_item, E'\r\n\t', ''))) AS descr_compl
  FROM (SELECT DISTINCT n.descricao_item FROM numerados n) x
)
SELECT 'C170' AS reg, n.num_item::text AS num_item, n.cod_item AS cod_item,
       /*DESCRICAO-004(I)*/ de.descr_compl /*DESCRICAO-004(F)*/
       /*DESCRICAO-002(R) trim(n.descricao_item) DESCRICAO-002(R)*/ AS descr_compl,
       torva_fis.efd_valor_casas(n.quantidade, 3, 5) AS qtd, trim(n.unidade_medida) AS unid,
       torva_fis.efd_valor(n.total_item) AS vl_item, torva_fis.efd_valor(n.valor_desconto) AS vl_desc, '1' AS ind_mov,
       torva_fis.efd_cst(n.cst_icms) AS cst_icms, torva_fis.efd_cfop(n.cfop) AS cfop,
       /*NATUREZA-004(I)*/ torva_fis.efd_cfop(n.cfop) /*NATUREZA-004(F)*/
       /*NATUREZA-002(R) torva_fis.efd_numero(n.cfop) NATUREZA-002(R)*/ AS cod_nat,
       torva_fis.efd_valor(n.base_calculo_icms) AS vl_bc_icms, torva_fis.efd_valor(n.aliquota_icms) AS aliq_icms,
       torva_fis.efd_valor(n.valor_icms) AS vl_icms, torva_fis.efd_valor(n.base_calculo_st) AS vl_bc_icms_st,
       torva_fis.efd_valor(n.aliquota_icms_st) AS aliq_st, torva_fis.efd_valor(n.valor_icms_st) AS vl_icms_st,
       '0' AS ind_apur, lpad(n.cst_ipi::text, 2, '0') AS cst_ipi, NULL AS cod_enq,
       torva_fis.efd_valor(n.base_calculo_ipi) AS vl_bc_ipi, torva_fis.efd_valor(n.aliquota_ipi) AS aliq_ipi,
       torva_fis.efd_valor(n.valor_ipi) AS vl_ipi,
       substr(lpad(n.cst_pis::text, 2, '0'), 1, 2) AS cst_pis, torva_fis.efd_valor(n.base_calculo_pis) AS vl_bc_pis,
       torva_fis.efd_valor(n.aliquota_pis) AS aliq_pis_perc, '0' AS quant_bc_pis,
       torva_fis.efd_valor(n.aliquota_pis, 4) AS aliq_pis_quant, torva_fis.efd_valor(n.valor_pis) AS vl_pis,
       substr(lpad(n.cst_cofins::text, 2, '0'), 1, 2) AS cst_cofins, torva_fis.efd_valor(n.base_calculo_cofins) AS vl_bc_cofins,
       torva_fis.efd_valor(n.aliquota_cofins) AS aliq_cofins_perc, '0' AS quant_bc_cofins,
       torva_fis.efd_valor(n.aliquota_cofins, 4) AS aliq_cofins_quant, torva_fis.efd_valor(n.valor_cofins) AS vl_cofins,
       NULL AS cod_cta,
       n.id_item_nota AS id_item_nota, n.id_item_c172 AS id_item_c172, n.codigo_material AS codigo_material,
       n.codigo_produto AS codigo_produto, n.ordem AS ordem_pai
FROM numerados n
/*DESCRICAO-004(I)*/ LEFT JOIN descricoes de ON de.descricao_item = n.descricao_item /*DESCRICAO-004(F)*/
ORDER BY n.ordem, n.num_item
