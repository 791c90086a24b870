-- MT "ENTRADASSAIDAS": every input and output item of the period by its CFOP text (four digits,
-- or with its decimal).
WITH itens AS (
  SELECT n.cfop, n.valor_contabil, n.base_calculo_icms, n.valor_icms, n.valor_icms_isentas, n.valor_icms_outras, n.base_calculo_ipi
  FROM torva_fis.v_nota_entrada_icms n
  WHERE /*EMPRESA(I)*/ n.codigo_empresa = :codigo_empresa /*EMPRESA(F)*//*GRUPO(R) n.codigo_empresa IN (SELECT torva_fis.grupo_empresas(::codigo_empresa, 'R')) GRUPO(R)*/
    AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
    AND coalesce(n.situacao_nfe, '') NOT IN ('C', 'G')
  UNION ALL
  SELECT s.cfop, s.valor_contabil, s.base_calculo_icms, s.valor_icms, s.valor_icms_isentas, s.valor_icms_outras, s.base_calculo_ipi
  FROM torva_fis.v_nota_saida_icms s
  WHERE /*EMPRESA(I)*/ s.codigo_empresa = :codigo_empresa /*EMPRESA(F)*//*GRUPO(R) s.codigo_empresa IN (SELECT torva_fis.grupo_empresas(::codigo_empresa, 'R')) GRUPO(R)*/
    AND s.data_emissao BETWEEN :data_inicial AND :data_final
    AND coalesce(s.situacao_nfe, '') NOT IN ('C', 'G')
)
SELECT CASE WHEN cfop = trunc(cfop) THEN trunc(cfop)::bigint::text ELSE to_char(cfop, 'FM9999.0') END AS codgcfop,
       sum(coalesce(valor_contabil, 0)) AS valrcontabil,
       sum(coalesce(base_calculo_icms, 0)) AS valrbasecalculo,
       sum(coalesce(valor_icms, 0)) AS valrimposto,
       sum(coalesce(valor_icms_isentas, 0)) AS valrisentasnaotributadas,
       sum(coalesce(valor_icms_outras, 0)) AS valroutras,
       sum(coalesce(base_calculo_ipi, 0)) AS valripi
FROM itens
WHERE cfop IS NOT NULL
GROUP BY 1
ORDER BY 1
