-- Type 70: the transport documents per document, counterpart, series without "D", model, number,
-- whole CFOP and situation: outputs (freight mode 2, linked to a CT-e or not alike) and inputs
-- (mode 1) flagged for it, nothing of them in GRF mode (the flag bound here is the non-GRF one);
-- then every voided CT-e number of the company in the period, whatever the options.
WITH itens AS (
  SELECT s.id_nota_fiscal, s.data_emissao AS data, s.tipo_entidade, s.cpf_cnpj, s.rg_inscricao, s.uf,
         replace(s.serie, 'D', '') AS serie, s.modelo, s.documento, trunc(s.cfop) AS cfop, s.situacao_nfe,
         '2' AS modalidade, s.valor_contabil, s.base_calculo_icms, s.valor_icms, s.valor_icms_isentas,
         s.valor_icms_outras
    FROM torva_fis.v_nota_saida_icms s
   WHERE s.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND s.data_emissao BETWEEN :data_inicial AND :data_final
     AND s.registro_70 = 1
     AND coalesce(s.isenta_valor_contabil, 0) <> 1
     AND (coalesce(CAST(:uf AS text), '') = '' OR s.uf = CAST(:uf AS text))
     AND CAST(:saida AS text) = 'S'
     AND CAST(:registro_88_grf AS integer) = 1
  UNION ALL
  SELECT n.id_nota_fiscal, n.data_saida_entrada, n.tipo_entidade, n.cpf_cnpj, n.rg_inscricao, n.uf,
         replace(n.serie, 'D', ''), n.modelo, n.documento, trunc(n.cfop), n.situacao_nfe,
         '1', n.valor_contabil, n.base_calculo_icms, n.valor_icms, n.valor_icms_isentas, n.valor_icms_outras
    FROM torva_fis.v_nota_entrada_icms n
   WHERE n.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
     AND n.registro_70 = 1
     AND (coalesce(CAST(:uf AS text), '') = '' OR n.uf = CAST(:uf AS text))
     AND CAST(:entrada AS text) = 'S'
     AND CAST(:registro_88_grf AS integer) = 1
)
SELECT 'D' AS fonte, id_nota_fiscal, data, tipo_entidade, cpf_cnpj, rg_inscricao, uf, serie, modelo, documento,
       cfop, situacao_nfe, modalidade,
       sum(coalesce(valor_contabil, 0)) AS valor_contabil,
       sum(coalesce(base_calculo_icms, 0)) AS base_calculo_icms,
       sum(coalesce(valor_icms, 0)) AS valor_icms,
       sum(coalesce(valor_icms_isentas, 0)) AS valor_icms_isentas,
       sum(coalesce(valor_icms_outras, 0)) AS valor_icms_outras
  FROM itens
 GROUP BY id_nota_fiscal, data, tipo_entidade, cpf_cnpj, rg_inscricao, uf, serie, modelo, documento, cfop, situacao_nfe,
          modalidade
UNION ALL
SELECT 'I', NULL, i.data_criacao, NULL, NULL, NULL, NULL, i.serie, '08', CAST(i.numero AS text), NULL, NULL, '0',
       0, 0, 0, 0, 0
  FROM pkg_cte.ppl_inutilizacao_cte(:codigo_empresa, CAST(:data_inicial AS timestamp), CAST(:data_final AS timestamp), 1) i
 ORDER BY 3, 1, 2, 10
