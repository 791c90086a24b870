-- MT annex III, inputs: interstate input items per state.
SELECT e.codigo_uf_gia AS codgufextendida,
       sum(coalesce(n.valor_contabil, 0)) AS valrcontabil,
       sum(coalesce(n.base_calculo_icms, 0)) AS valrbasecalculo,
       sum(coalesce(n.valor_icms_outras, 0)) AS valroutras,
       sum(coalesce(n.valor_icms_isentas, 0)) AS valrdemaisvalores
FROM torva_fis.v_nota_entrada_icms n
JOIN torva_mat.estado e ON e.uf = n.uf
WHERE /*EMPRESA(I)*/ n.codigo_empresa = :codigo_empresa /*EMPRESA(F)*//*GRUPO(R) n.codigo_empresa IN (SELECT torva_fis.grupo_empresas(::codigo_empresa, 'R')) GRUPO(R)*/
  AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
  AND coalesce(n.situacao_nfe, '') NOT IN ('C', 'G')
  AND n.cfop > 2000 AND n.cfop < 3000
GROUP BY e.codigo_uf_gia
ORDER BY e.codigo_uf_gia
