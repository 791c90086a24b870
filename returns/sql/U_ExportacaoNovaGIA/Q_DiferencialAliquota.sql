-- MS "04": the rate differential of the period's inputs, the states of the south and south-east
-- (X) apart from the others (Y); no row without such inputs.
WITH itens AS (
  SELECT n.uf IN ('RS', 'SC', 'PR', 'SP', 'RJ', 'MG') AS x, n.aliquota_icms_diferencial,
         n.base_calculo_icms_diferencial, n.valor_icms_diferencial
  FROM torva_fis.v_nota_entrada_icms n
  WHERE /*EMPRESA(I)*/ n.codigo_empresa = :codigo_empresa /*EMPRESA(F)*//*GRUPO(R) n.codigo_empresa IN (SELECT torva_fis.grupo_empresas(::codigo_empresa, 'R')) GRUPO(R)*/
    AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
    AND coalesce(n.situacao_nfe, '') NOT IN ('C', 'G')
    AND n.cfop IS NOT NULL
    AND trunc(n.cfop) NOT IN (1602, 5602, 5927)
    AND (n.base_calculo_icms_diferencial > 0 OR n.valor_icms_diferencial > 0)
)
SELECT coalesce(max(aliquota_icms_diferencial) FILTER (WHERE x), 0) AS aliquotax,
       coalesce(max(aliquota_icms_diferencial) FILTER (WHERE NOT x), 0) AS aliquotay,
       coalesce(sum(base_calculo_icms_diferencial) FILTER (WHERE x), 0) AS basecalculox,
       coalesce(sum(base_calculo_icms_diferencial) FILTER (WHERE NOT x), 0) AS basecalculoy,
       coalesce(sum(valor_icms_diferencial) FILTER (WHERE x), 0) AS icmsapuradox,
       coalesce(sum(valor_icms_diferencial) FILTER (WHERE NOT x), 0) AS icmsapuradoy
FROM itens
HAVING count(*) > 0
