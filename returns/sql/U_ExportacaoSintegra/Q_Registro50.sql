-- Type 50: one row per document, whole CFOP and rate, over the registration group's outputs (by
-- emission date) and inputs (by entry date) flagged for it; in GRF mode only the flagged inputs.
-- The issuer is "P" for the company's own documents (every output, an input it issued itself) and
-- "T" for one its counterpart issued.
WITH itens AS (
  SELECT 'S' AS lado, 'P' AS emitente, s.id_nota_fiscal, s.data_emissao AS data, s.tipo_entidade, s.cpf_cnpj, s.rg_inscricao, s.uf,
         s.especie, s.modelo, s.serie, s.documento, trunc(s.cfop) AS cfop, coalesce(s.aliquota_icms, 0) AS aliquota,
         s.situacao_nfe, s.valor_contabil, s.base_calculo_icms, s.valor_icms, s.valor_icms_isentas, s.valor_icms_outras
    FROM torva_fis.v_nota_saida_icms s
   WHERE s.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND s.data_emissao BETWEEN :data_inicial AND :data_final
     AND s.registro_50 = 1
     AND (coalesce(CAST(:uf AS text), '') = '' OR s.uf = CAST(:uf AS text))
     AND CAST(:saida AS text) = 'S'
  UNION ALL
  SELECT 'E', CASE WHEN n.emitente = 0 THEN 'P' ELSE 'T' END, n.id_nota_fiscal, n.data_saida_entrada, n.tipo_entidade, n.cpf_cnpj, n.rg_inscricao, n.uf,
         n.especie, n.modelo, n.serie, n.documento, trunc(n.cfop), coalesce(n.aliquota_icms, 0),
         n.situacao_nfe, n.valor_contabil, n.base_calculo_icms, n.valor_icms, n.valor_icms_isentas, n.valor_icms_outras
    FROM torva_fis.v_nota_entrada_icms n
   WHERE n.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
     AND n.registro_50 = 1
     AND (coalesce(CAST(:uf AS text), '') = '' OR n.uf = CAST(:uf AS text))
     AND CAST(:entrada AS text) = 'S'
     AND (CAST(:registro_88_grf AS integer) = 0 OR n.registro_88_grf = 1)
)
SELECT lado, emitente, id_nota_fiscal, data, tipo_entidade, cpf_cnpj, rg_inscricao, uf, especie, modelo, serie, documento, cfop, aliquota,
       situacao_nfe,
       abs(sum(coalesce(valor_contabil, 0))) AS valor_contabil,
       sum(coalesce(base_calculo_icms, 0)) AS base_calculo_icms,
       sum(coalesce(valor_icms, 0)) AS valor_icms,
       sum(coalesce(valor_icms_isentas, 0)) AS valor_icms_isentas,
       sum(coalesce(valor_icms_outras, 0)) AS valor_icms_outras
  FROM itens
 GROUP BY lado, emitente, id_nota_fiscal, data, tipo_entidade, cpf_cnpj, rg_inscricao, uf, especie, modelo, serie, documento, cfop, aliquota,
          situacao_nfe
 ORDER BY data, id_nota_fiscal, cfop, aliquota
