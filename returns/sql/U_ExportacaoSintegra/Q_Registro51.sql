-- Type 51: the IPI totals per counterpart, date, state, series, number, whole CFOP and situation,
-- over the registration group's outputs and inputs flagged for it and subject to IPI (outputs of
-- categories that exempt the accounting value left out); in GRF mode only the flagged inputs.
WITH itens AS (
  SELECT 'S' AS lado, s.id_nota_fiscal, s.data_emissao AS data, s.tipo_entidade, s.cpf_cnpj, s.rg_inscricao, s.uf,
         s.serie, s.documento, trunc(s.cfop) AS cfop, s.situacao_nfe,
         s.valor_contabil, s.vlr_ipi_item, s.valor_ipi_isentas, s.valor_ipi_outras
    FROM torva_fis.v_nota_saida_icms s
   WHERE s.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND s.data_emissao BETWEEN :data_inicial AND :data_final
     AND s.registro_51 = 1
     AND s.incide_ipi = 1
     AND coalesce(s.isenta_valor_contabil, 0) <> 1
     AND (coalesce(CAST(:uf AS text), '') = '' OR s.uf = CAST(:uf AS text))
     AND CAST(:saida AS text) = 'S'
  UNION ALL
  SELECT 'E', n.id_nota_fiscal, n.data_saida_entrada, n.tipo_entidade, n.cpf_cnpj, n.rg_inscricao, n.uf,
         n.serie, n.documento, trunc(n.cfop), n.situacao_nfe,
         n.valor_contabil, n.vlr_ipi_item, n.valor_ipi_isentas, n.valor_ipi_outras
    FROM torva_fis.v_nota_entrada_icms n
   WHERE n.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
     AND n.data_saida_entrada BETWEEN :data_inicial AND :data_final
     AND n.registro_51 = 1
     AND n.incide_ipi = 1
     AND (coalesce(CAST(:uf AS text), '') = '' OR n.uf = CAST(:uf AS text))
     AND CAST(:entrada AS text) = 'S'
     AND (CAST(:registro_88_grf AS integer) = 0 OR n.registro_88_grf = 1)
)
SELECT lado, min(id_nota_fiscal) AS id_nota_fiscal, data, tipo_entidade, cpf_cnpj, rg_inscricao, uf, serie, documento,
       cfop, situacao_nfe,
       abs(sum(coalesce(valor_contabil, 0))) AS valor_contabil,
       sum(coalesce(vlr_ipi_item, 0)) AS vlr_ipi_item,
       sum(coalesce(valor_ipi_isentas, 0)) AS valor_ipi_isentas,
       sum(coalesce(valor_ipi_outras, 0)) AS valor_ipi_outras
  FROM itens
 GROUP BY lado, data, tipo_entidade, cpf_cnpj, rg_inscricao, uf, serie, documento, cfop, situacao_nfe
 ORDER BY data, cfop, min(id_nota_fiscal)
