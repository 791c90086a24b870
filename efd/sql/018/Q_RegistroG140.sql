-- G140: per G130 line, its document item that belongs to the asset, numbered from 1, coded as
-- 0200 codes it (the product, else "M" and the material); the applied ICMS values are the G125
-- line's texts.
WITH pais AS (
  SELECT n.ordem, n.id_nota_fiscal, it.id_item_nota, b.id_bem, op.v AS vl_op, st.v AS vl_st, frt.v AS vl_frt, dif.v AS vl_dif
  FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS n(id_nota_fiscal, ordem)
  JOIN unnest(CAST(:id_item_nota AS bigint[])) WITH ORDINALITY AS it(id_item_nota, ordem) ON it.ordem = n.ordem
  JOIN unnest(CAST(:id_bem AS bigint[])) WITH ORDINALITY AS b(id_bem, ordem) ON b.ordem = n.ordem
  JOIN unnest(CAST(:vl_imob_icms_op AS text[])) WITH ORDINALITY AS op(v, ordem) ON op.ordem = n.ordem
  JOIN unnest(CAST(:vl_imob_icms_st AS text[])) WITH ORDINALITY AS st(v, ordem) ON st.ordem = n.ordem
  JOIN unnest(CAST(:vl_imob_icms_frt AS text[])) WITH ORDINALITY AS frt(v, ordem) ON frt.ordem = n.ordem
  JOIN unnest(CAST(:vl_imob_icms_dif AS text[])) WITH ORDINALITY AS dif(v, ordem) ON dif.ordem = n.ordem
),
itens AS (
  SELECT DISTINCT p.ordem,
         CASE WHEN nullif(trim(v.codigo_produto), '') IS NOT NULL THEN trim(v.codigo_produto)
              ELSE 'M' || coalesce(v.codigo_material, ie.codigo_material) END AS codigo_produto,
         v.quantidade, trim(v.unidade_medida) AS unid, p.vl_op, p.vl_st, p.vl_frt, p.vl_dif,
         v.id_item_nota
  FROM pais p
  JOIN torva_fis.bem bem ON bem.id_bem = p.id_bem
  JOIN torva_mat.item_entrada ie ON ie.sequencial_item_entrada = bem.sequencial_item_entrada
  -- Each line's item reads the view on its own (OFFSET 0 keeps the subquery): through the index.
  CROSS JOIN LATERAL (SELECT * FROM torva_fis.v_nota_entrada_icms x
                      WHERE x.id_nota_fiscal = p.id_nota_fiscal AND x.id_item_nota = p.id_item_nota
                        AND x.id_item_nota = ie.id_item_nota OFFSET 0) v
)
SELECT 'G140' AS reg,
       row_number() OVER (PARTITION BY i.ordem ORDER BY i.id_item_nota, i.codigo_produto)::text AS num_item,
       i.codigo_produto AS cod_item,
       torva_fis.efd_valor(trunc(i.quantidade, 3), 5) AS qtde,
       i.unid,
       i.vl_op AS vl_icms_op_aplicado,
       i.vl_st AS vl_icms_st_aplicado,
       i.vl_frt AS vl_icms_frt_aplicado,
       i.vl_dif AS vl_icms_dif_aplicado,
       i.ordem AS ordem_pai
FROM itens i
ORDER BY i.ordem, i.id_item_nota, i.codigo_produto
