-- CR 10 of 02.10: the documents of the registration group by the CFOP's integer part. 5927 is
-- left out only outside São Paulo; interstate CFOPs count for states other than 9, 11 and 26
-- (inputs of 26 too when they are a CT-e of a CFOP 6); inputs' other amounts without the IPI's.
-- Imports, exports and documents without a state have no row of the state table ("EX" is none)
-- and count all the same: the state only decides the interstate rule.
WITH itens AS (
  SELECT trunc(s.cfop) AS cfop, s.valor_contabil, s.base_calculo_icms, s.valor_icms, s.valor_icms_isentas,
         s.valor_icms_outras AS outras, s.valor_icms_st, 0::numeric AS st_substituido, s.vlr_ipi_item AS outros_impostos
  FROM torva_fis.v_nota_saida_icms s
  LEFT JOIN torva_mat.estado e ON e.uf = s.uf
  WHERE s.codigo_empresa IN (SELECT torva_fis.grupo_empresas(:codigo_empresa, 'R'))
    AND s.data_emissao BETWEEN :data_inicial AND :data_final
    AND coalesce(s.situacao_nfe, '') NOT IN ('C', 'G')
    AND coalesce(s.isenta_valor_contabil, 0) <> 1
    AND s.cfop IS NOT NULL
    AND trunc(s.cfop) NOT IN (1602, 5602)
    AND (trunc(s.cfop) <> 5927 OR coalesce(s.uf_empresa, '') = 'SP')
    AND (NOT ((s.cfop > 2000 AND s.cfop < 3000) OR (s.cfop > 6000 AND s.cfop < 7000)) OR coalesce(e.codigo_uf_gia, 0) NOT IN (9, 11, 26))
    AND coalesce(s.valor_contabil, 0) + coalesce(s.base_calculo_icms, 0) + coalesce(s.valor_icms, 0)
        + coalesce(s.valor_icms_isentas, 0) + coalesce(s.valor_icms_outras, 0) + coalesce(s.valor_icms_st, 0) <> 0
  UNION ALL
  SELECT trunc(n.cfop), n.valor_contabil, n.base_calculo_icms, n.valor_icms, n.valor_icms_isentas,
         coalesce(n.valor_icms_outras_gia, 0) - coalesce(n.valor_ipi_outras_gia, 0), n.valor_icms_st,
         n.valor_icms_st_substituido, n.valor_ipi_outras_gia
  FROM torva_fis.v_nota_entrada_icms n
  LEFT JOIN torva_mat.estado e ON e.uf = n.uf
  WHERE n.codigo_empresa IN (SELECT torva_fis.grupo_empresas(:codigo_empresa, 'R'))
    AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
    AND coalesce(n.situacao_nfe, '') NOT IN ('C', 'G')
    AND n.cfop IS NOT NULL
    AND trunc(n.cfop) NOT IN (1602, 5602)
    AND (trunc(n.cfop) <> 5927 OR coalesce(n.uf_empresa, '') = 'SP')
    AND (NOT ((n.cfop > 2000 AND n.cfop < 3000) OR (n.cfop > 6000 AND n.cfop < 7000))
         OR coalesce(e.codigo_uf_gia, 0) NOT IN (9, 11, 26)
         OR (e.codigo_uf_gia = 26 AND upper(coalesce(n.especie, '')) = 'CTE' AND n.cfop >= 6000 AND n.cfop < 7000))
    AND coalesce(n.valor_contabil, 0) + coalesce(n.base_calculo_icms, 0) + coalesce(n.valor_icms, 0)
        + coalesce(n.valor_icms_isentas, 0) + coalesce(n.valor_icms_outras_gia, 0) - coalesce(n.valor_ipi_outras_gia, 0) <> 0
)
SELECT cfop::bigint::text AS cfop,
       rpad(cfop::bigint::text, 6, '0') AS codigo_natureza_operacao,
       sum(coalesce(valor_contabil, 0)) AS valor_contabil,
       sum(coalesce(base_calculo_icms, 0)) AS base_calculo,
       sum(coalesce(valor_icms, 0)) AS imposto,
       sum(coalesce(valor_icms_isentas, 0)) AS isenta,
       sum(coalesce(outras, 0)) AS outras,
       sum(coalesce(valor_icms_st, 0)) AS imp_ret_substituto_st,
       sum(coalesce(st_substituido, 0)) AS imp_ret_substituido,
       sum(coalesce(outros_impostos, 0)) AS outros_impostos
FROM itens
GROUP BY cfop
ORDER BY cfop
