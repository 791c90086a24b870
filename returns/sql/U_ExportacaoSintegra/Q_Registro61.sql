-- Type 61: the registration group's consumer invoices ("B" and "V" categories flagged for it)
-- per emission date, raw series and rate, with the lowest and highest number compared as numbers
-- and the summed values, a day's ranges in the order of their numbers. Nothing in GRF mode (the flag bound here is the non-GRF one).
WITH itens AS (
  SELECT s.data_emissao AS data, s.serie, coalesce(s.aliquota_icms, 0) AS aliquota, s.documento,
         CAST(torva.so_numero(s.documento) AS numeric) AS numero, s.valor_contabil, s.base_calculo_icms,
         s.valor_icms, s.valor_icms_isentas, s.valor_icms_outras
    FROM torva_fis.v_nota_saida_icms s
   WHERE s.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND s.data_emissao BETWEEN :data_inicial AND :data_final
     AND s.operacao_categoria IN ('B', 'V')
     AND s.registro_61 = 1
     AND (coalesce(CAST(:uf AS text), '') = '' OR s.uf = CAST(:uf AS text))
     AND CAST(:saida AS text) = 'S'
     AND CAST(:registro_88_grf AS integer) = 1
)
SELECT data, serie, aliquota,
       (array_agg(documento ORDER BY numero NULLS FIRST, documento))[1] AS numero_inicial,
       (array_agg(documento ORDER BY numero DESC NULLS LAST, documento DESC))[1] AS numero_final,
       sum(coalesce(valor_contabil, 0)) AS valor_contabil,
       sum(coalesce(base_calculo_icms, 0)) AS base_calculo_icms,
       sum(coalesce(valor_icms, 0)) AS valor_icms,
       sum(coalesce(valor_icms_isentas, 0)) AS valor_icms_isentas,
       sum(coalesce(valor_icms_outras, 0)) AS valor_icms_outras
  FROM itens
 GROUP BY data, serie, aliquota
 ORDER BY data, min(numero), serie, aliquota
