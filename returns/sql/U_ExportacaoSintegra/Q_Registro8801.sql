-- Type 88 01 (Mato Grosso do Sul): one row per input item flagged for it ("I", "L", "E", "A")
-- of the registration group in the period. Nothing in GRF mode (the flag bound here is the
-- non-GRF one).
SELECT n.data_saida_entrada AS data, n.documento, n.serie, n.descricao, trunc(n.cfop) AS cfop, n.uf,
       n.unidade_medida, n.quantidade, n.valor_contabil, n.base_calculo_icms, n.valor_icms, n.aliquota_icms
  FROM torva_fis.v_nota_entrada_icms n
 WHERE n.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
   AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
   AND n.registro_88 = 1
   AND n.tipo_registro_88 IN ('I', 'L', 'E', 'A')
   AND (coalesce(CAST(:uf AS text), '') = '' OR n.uf = CAST(:uf AS text))
   AND CAST(:entrada AS text) = 'S'
   AND CAST(:registro_88_grf AS integer) = 1
 ORDER BY n.data_saida_entrada, n.documento, n.id_item_nota
