-- C176: under an item of C170, the last entry of its material (else its product) under tax
-- substitution: the listed companies' entry of the period (booking date) with the highest id
-- among those with an item of that material at an ST rate above zero, of a category writing
-- C176 in the book, as the run's start found it for each material and product; that entry's
-- items of the material summed. The first line only is written.
-- The parent items come as their materials and products (C170's columns), in their order.
WITH pais AS (
  SELECT p.ordem, p.codigo_material, p.codigo_produto
  FROM unnest(CAST(:codigo_material AS bigint[]), CAST(:codigo_produto AS varchar[])) WITH ORDINALITY
       AS p(codigo_material, codigo_produto, ordem)
), ultimas AS (
  SELECT p.ordem, p.codigo_material, p.codigo_produto, u.id_nota_fiscal
  FROM pais p
  JOIN pg_temp.efd_ultimas_st_material u ON u.codigo_material = p.codigo_material
  UNION ALL
  SELECT p.ordem, p.codigo_material, p.codigo_produto, u.id_nota_fiscal
  FROM pais p
  JOIN pg_temp.efd_ultimas_st_produto u ON u.codigo_produto = p.codigo_produto
  WHERE p.codigo_material IS NULL
)
SELECT 'C176' AS reg, torva_fis.efd_modelo(mo.codigo, ARRAY['01', '55'], '55') AS cod_mod_ult_e,
       nf.numero_documento::text AS num_doc_ult_e, nf.serie AS ser_ult_e, torva_fis.efd_data(nf.data_saida_entrada) AS dt_ult_e,
       nf.id_entidade_dest::text AS cod_part_ult_e, torva_fis.efd_valor(sum(i.quantidade), 3) AS quant_ult_e,
       torva_fis.efd_valor(sum(i.valor_unitario) / count(*), 3) AS vl_unit_ult_e,
       torva_fis.efd_valor(sum(i.base_calculo_st), 3) AS vl_unit_bc_st, u.ordem AS ordem_pai
FROM ultimas u
JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = u.id_nota_fiscal
JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
LEFT JOIN torva_fis.modelo_documento_efd mo ON mo.id_modelo_documento_efd = ca.id_modelo_documento_efd
JOIN torva_nfe.item_nota i ON i.id_nota_fiscal = nf.id_nota_fiscal
  AND (i.codigo_material = u.codigo_material OR (u.codigo_material IS NULL AND i.codigo_produto = u.codigo_produto))
GROUP BY u.ordem, mo.codigo, nf.id_nota_fiscal, nf.numero_documento, nf.serie, nf.data_saida_entrada, nf.id_entidade_dest
ORDER BY u.ordem
