-- Type 76: the communication and telecommunication bills flagged for it, outputs (those that count
-- in the accounting value) and inputs, per counterpart, date, model kind, series digits, number,
-- whole CFOP, rate and situation, with the summed values. Nothing in GRF mode (the flag bound
-- here is the non-GRF one).
WITH itens AS (
  SELECT s.data_emissao AS data, s.tipo_entidade, s.cpf_cnpj, s.rg_inscricao, s.uf, s.tipo_registro_76,
         torva.so_numero(s.serie) AS serie, s.documento, trunc(s.cfop) AS cfop,
         coalesce(s.aliquota_icms, 0) AS aliquota, s.situacao_nfe, s.valor_contabil, s.base_calculo_icms,
         s.valor_icms, s.valor_icms_isentas, s.valor_icms_outras
    FROM torva_fis.v_nota_saida_icms s
   WHERE s.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND s.data_emissao BETWEEN :data_inicial AND :data_final
     AND s.registro_76 = 1
     AND coalesce(s.isenta_valor_contabil, 0) <> 1
     AND (coalesce(CAST(:uf AS text), '') = '' OR s.uf = CAST(:uf AS text))
     AND CAST(:saida AS text) = 'S'
     AND CAST(:registro_88_grf AS integer) = 1
  UNION ALL
  SELECT n.data_saida_entrada, n.tipo_entidade, n.cpf_cnpj, n.rg_inscricao, n.uf, n.tipo_registro_76,
         torva.so_numero(n.serie), n.documento, trunc(n.cfop), coalesce(n.aliquota_icms, 0), n.situacao_nfe,
         n.valor_contabil, n.base_calculo_icms, n.valor_icms, n.valor_icms_isentas, n.valor_icms_outras
    FROM torva_fis.v_nota_entrada_icms n
   WHERE n.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
     AND n.registro_76 = 1
     AND (coalesce(CAST(:uf AS text), '') = '' OR n.uf = CAST(:uf AS text))
     AND CAST(:entrada AS text) = 'S'
     AND CAST(:registro_88_grf AS integer) = 1
)
SELECT data, tipo_entidade, cpf_cnpj, rg_inscricao, uf, tipo_registro_76, serie, documento, cfop, aliquota,
       situacao_nfe,
       sum(coalesce(valor_contabil, 0)) AS valor_contabil,
       sum(coalesce(base_calculo_icms, 0)) AS base_calculo_icms,
       sum(coalesce(valor_icms, 0)) AS valor_icms,
       sum(coalesce(valor_icms_isentas, 0)) AS valor_icms_isentas,
       sum(coalesce(valor_icms_outras, 0)) AS valor_icms_outras
  FROM itens
 GROUP BY data, tipo_entidade, cpf_cnpj, rg_inscricao, uf, tipo_registro_76, serie, documento, cfop, aliquota,
          situacao_nfe
 ORDER BY data, documento, cpf_cnpj, serie, cfop, aliquota
