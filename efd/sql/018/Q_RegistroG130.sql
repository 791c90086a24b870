-- G130: per G125 line of a movement that has one (not BA), the input document item through
-- which the asset entered. IND_EMIT is the document's issuer indicator. The asset and the
-- line's ICMS texts pass through to G140.
WITH pais AS (
  SELECT p.ordem, p.tipo_mov, i.id_bem, op.v AS vl_op, st.v AS vl_st, frt.v AS vl_frt, dif.v AS vl_dif
  FROM unnest(CAST(:tipo_mov AS text[])) WITH ORDINALITY AS p(tipo_mov, ordem)
  JOIN unnest(CAST(:id_bem AS bigint[])) WITH ORDINALITY AS i(id_bem, ordem) ON i.ordem = p.ordem
  JOIN unnest(CAST(:vl_imob_icms_op AS text[])) WITH ORDINALITY AS op(v, ordem) ON op.ordem = p.ordem
  JOIN unnest(CAST(:vl_imob_icms_st AS text[])) WITH ORDINALITY AS st(v, ordem) ON st.ordem = p.ordem
  JOIN unnest(CAST(:vl_imob_icms_frt AS text[])) WITH ORDINALITY AS frt(v, ordem) ON frt.ordem = p.ordem
  JOIN unnest(CAST(:vl_imob_icms_dif AS text[])) WITH ORDINALITY AS dif(v, ordem) ON dif.ordem = p.ordem
  WHERE p.tipo_mov IN ('SI', 'IM', 'IA', 'MC', 'AT', 'PE', 'OT')
)
SELECT DISTINCT 'G130' AS reg,
       v.emitente::text AS ind_emit,
       v.id_entidade::text AS cod_part,
       v.modelo AS cod_mod,
       left(trim(v.serie), 3) AS serie,
       left(v.documento::text, 9) AS num_doc,
       v.chave_acesso AS chv_nfe_cte,
       torva_fis.efd_data(v.data_emissao) AS dt_doc,
       NULL::text AS num_da,
       v.sequencial_nota_entrada, v.id_nota_fiscal, v.id_item_nota,
       p.id_bem, p.vl_op AS vl_imob_icms_op, p.vl_st AS vl_imob_icms_st, p.vl_frt AS vl_imob_icms_frt,
       p.vl_dif AS vl_imob_icms_dif,
       p.ordem AS ordem_pai
FROM pais p
JOIN torva_fis.bem b ON b.id_bem = p.id_bem
JOIN torva_mat.item_entrada ie ON ie.sequencial_item_entrada = b.sequencial_item_entrada
-- Each asset's item reads the view on its own (OFFSET 0 keeps the subquery): through the index.
CROSS JOIN LATERAL (SELECT * FROM torva_fis.v_nota_entrada_icms x WHERE x.id_item_nota = ie.id_item_nota OFFSET 0) v
WHERE v.registro_efd IN ('C100', 'C400', 'C500', 'D100', 'D500')
ORDER BY ordem_pai, v.id_nota_fiscal, v.id_item_nota
