-- Type 53: the tax-substitution totals per counterpart, date, state, kind, series, number, whole
-- CFOP and situation, over the registration group's outputs and inputs flagged for it with an ST
-- base above zero; nothing in GRF mode (the flag bound here is the non-GRF one). The issuer as in
-- type 50: "P" for the company's own documents, "T" for its counterpart's.
WITH itens AS (
  SELECT 'S' AS lado, 'P' AS emitente, s.id_nota_fiscal, s.data_emissao AS data, s.tipo_entidade, s.cpf_cnpj, s.rg_inscricao, s.uf,
         s.especie, s.modelo, s.serie, s.documento, trunc(s.cfop) AS cfop, s.situacao_nfe,
         s.base_calculo_icms_st, s.valor_icms_st
    FROM torva_fis.v_nota_saida_icms s
   WHERE s.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND s.data_emissao BETWEEN :data_inicial AND :data_final
     AND s.registro_53 = 1
     AND coalesce(s.base_calculo_icms_st, 0) > 0
     AND (coalesce(CAST(:uf AS text), '') = '' OR s.uf = CAST(:uf AS text))
     AND CAST(:saida AS text) = 'S'
     AND CAST(:registro_88_grf AS integer) = 1
  UNION ALL
  SELECT 'E', CASE WHEN n.emitente = 0 THEN 'P' ELSE 'T' END, n.id_nota_fiscal, n.data_saida_entrada, n.tipo_entidade, n.cpf_cnpj, n.rg_inscricao, n.uf,
         n.especie, n.modelo, n.serie, n.documento, trunc(n.cfop), n.situacao_nfe,
         n.base_calculo_icms_st, n.valor_icms_st
    FROM torva_fis.v_nota_entrada_icms n
   WHERE n.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
     AND n.registro_53 = 1
     AND coalesce(n.base_calculo_icms_st, 0) > 0
     AND (coalesce(CAST(:uf AS text), '') = '' OR n.uf = CAST(:uf AS text))
     AND CAST(:entrada AS text) = 'S'
     AND CAST(:registro_88_grf AS integer) = 1
)
SELECT lado, emitente, min(id_nota_fiscal) AS id_nota_fiscal, data, tipo_entidade, cpf_cnpj, rg_inscricao, uf, especie, modelo, serie,
       documento, cfop, situacao_nfe,
       sum(coalesce(base_calculo_icms_st, 0)) AS base_calculo_icms_st,
       sum(coalesce(valor_icms_st, 0)) AS valor_icms_st
  FROM itens
 GROUP BY lado, emitente, data, tipo_entidade, cpf_cnpj, rg_inscricao, uf, especie, modelo, serie, documento, cfop, situacao_nfe
 ORDER BY data, documento, min(id_nota_fiscal)
