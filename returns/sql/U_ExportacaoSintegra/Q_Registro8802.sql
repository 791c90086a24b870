-- Type 88 02 (Mato Grosso do Sul): one row per output item flagged for it ("C", "R", "I") of the
-- registration group in the period. Nothing in GRF mode (the flag bound here is the non-GRF one).
SELECT s.data_emissao AS data, s.documento, s.serie, s.descricao, trunc(s.cfop) AS cfop, s.unidade_medida,
       s.quantidade, s.valor_contabil, s.base_calculo_icms, s.valor_icms, s.aliquota_icms
  FROM torva_fis.v_nota_saida_icms s
 WHERE s.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
   AND s.data_emissao BETWEEN :data_inicial AND :data_final
   AND s.registro_88 = 1
   AND s.tipo_registro_88 IN ('C', 'R', 'I')
   AND (coalesce(CAST(:uf AS text), '') = '' OR s.uf = CAST(:uf AS text))
   AND CAST(:saida AS text) = 'S'
   AND CAST(:registro_88_grf AS integer) = 1
 ORDER BY s.data_emissao, s.documento, s.id_item_nota
