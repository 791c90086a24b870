-- The entries (TIPO 1, by DATA_SAIDA_ENTRADA) or outputs (TIPO 2, by DATA_EMISSAO, cancelled and
-- denied invoices left out) of the period by CFOP, for the companies of the registration group
-- of CODIGO_EMPRESA (same trimmed CNPJ and state registration), with the ICMS amounts, or the IPI
-- ones when IPI is 1. Every row repeats the totals by the CFOP's first digit: _DENTRO 1/5,
-- _FORA 2/6, _EXTERIOR 3/7, _TOTAL all.
WITH grupo AS (
  SELECT g.codigo_empresa
    FROM torva_fis.empresa e
    JOIN torva_fis.empresa g ON trim(g.cgc) = trim(e.cgc)
                            AND trim(g.inscricao_estadual) = trim(e.inscricao_estadual)
   WHERE e.codigo_empresa = :CODIGO_EMPRESA
), itens AS (
  SELECT v.cfop, v.valor_contabil, v.base_calculo_icms, v.valor_icms, v.valor_icms_isentas, v.valor_icms_outras,
         v.valor_icms_st, v.vlr_ipi_item, v.base_calculo_ipi, v.valor_ipi_isentas, v.valor_ipi_outras,
         v.vlr_icms_inter_uf_destino_tot, v.vr_icms_inter_uf_rem_tot, v.registro_efd
    FROM torva_fis.v_nota_entrada_icms v
   WHERE :TIPO = 1
     AND v.data_saida_entrada BETWEEN :DATA_INICIAL AND :DATA_FINAL
     AND v.codigo_empresa IN (SELECT codigo_empresa FROM grupo)
  UNION ALL
  SELECT v.cfop, v.valor_contabil, v.base_calculo_icms, v.valor_icms, v.valor_icms_isentas, v.valor_icms_outras,
         v.valor_icms_st, v.vlr_ipi_item, v.base_calculo_ipi, v.valor_ipi_isentas, v.valor_ipi_outras,
         v.vlr_icms_inter_uf_destino_tot, v.vr_icms_inter_uf_rem_tot, v.registro_efd
    FROM torva_fis.v_nota_saida_icms v
   WHERE :TIPO = 2
     AND v.data_emissao BETWEEN :DATA_INICIAL AND :DATA_FINAL
     AND coalesce(v.situacao_nfe, ' ') NOT IN ('C', 'G')
     AND v.codigo_empresa IN (SELECT codigo_empresa FROM grupo)
), por_cfop AS (
  SELECT trunc(i.cfop)::integer AS cfop,
         sum(coalesce(i.valor_contabil, 0)) AS valor_contabil,
         sum(coalesce(CASE WHEN :IPI = 1 THEN i.base_calculo_ipi ELSE i.base_calculo_icms END, 0)) AS base_calculo,
         sum(coalesce(CASE WHEN :IPI = 1 THEN i.ipi ELSE i.valor_icms END, 0)) AS valor,
         sum(coalesce(CASE WHEN :IPI = 1 THEN i.valor_ipi_isentas ELSE i.valor_icms_isentas END, 0)) AS valor_isentas,
         sum(coalesce(CASE WHEN :IPI = 1 THEN i.valor_ipi_outras ELSE i.valor_icms_outras END, 0)) AS valor_outras,
         sum(CASE WHEN :IPI = 1 THEN 0 ELSE coalesce(i.valor_icms_st, 0) END) AS valor_st,
         sum(CASE WHEN :IPI = 1 THEN 0 ELSE coalesce(i.vlr_ipi_item, 0) END) AS valor_ipi,
         sum(CASE WHEN :IPI = 1 THEN 0
                  ELSE coalesce(i.vlr_icms_inter_uf_destino_tot, 0) + coalesce(i.vr_icms_inter_uf_rem_tot, 0) END) AS valor_difal
    FROM (SELECT x.*,
                 -- The IPI book takes the IPI of invoices alone, as the summary and E510 do.
                 CASE WHEN coalesce(x.registro_efd, 'C100') = 'C100' THEN x.vlr_ipi_item END AS ipi
            FROM itens x) i
   GROUP BY trunc(i.cfop)::integer
), com_origem AS (
  SELECT c.*, substr(c.cfop::text, 1, 1) AS digito FROM por_cfop c
)
SELECT :TIPO::integer AS TIPO,
       CASE WHEN :TIPO = 1 THEN 'ENTRADAS' ELSE 'SAÍDAS' END AS TIPO_DESCRICAO,
       c.cfop AS CFOP, c.valor_contabil AS VALOR_CONTABIL, c.base_calculo AS BASE_CALCULO, c.valor AS VALOR,
       c.valor_isentas AS VALOR_ISENTAS, c.valor_outras AS VALOR_OUTRAS, c.valor_st AS VALOR_ST,
       c.valor_ipi AS VALOR_IPI, c.valor_difal AS VALOR_DIFAL,
       t.*
  FROM com_origem c
 CROSS JOIN (
  SELECT coalesce(sum(valor_contabil) FILTER (WHERE digito IN ('1', '5')), 0) AS VALOR_CONTABIL_DENTRO,
         coalesce(sum(base_calculo) FILTER (WHERE digito IN ('1', '5')), 0) AS BASE_CALCULO_DENTRO,
         coalesce(sum(valor) FILTER (WHERE digito IN ('1', '5')), 0) AS VALOR_DENTRO,
         coalesce(sum(valor_isentas) FILTER (WHERE digito IN ('1', '5')), 0) AS VALOR_ISENTAS_DENTRO,
         coalesce(sum(valor_outras) FILTER (WHERE digito IN ('1', '5')), 0) AS VALOR_OUTRAS_DENTRO,
         coalesce(sum(valor_st) FILTER (WHERE digito IN ('1', '5')), 0) AS VALOR_ST_DENTRO,
         coalesce(sum(valor_ipi) FILTER (WHERE digito IN ('1', '5')), 0) AS VALOR_IPI_DENTRO,
         coalesce(sum(valor_difal) FILTER (WHERE digito IN ('1', '5')), 0) AS VALOR_DIFAL_DENTRO,
         coalesce(sum(valor_contabil) FILTER (WHERE digito IN ('2', '6')), 0) AS VALOR_CONTABIL_FORA,
         coalesce(sum(base_calculo) FILTER (WHERE digito IN ('2', '6')), 0) AS BASE_CALCULO_FORA,
         coalesce(sum(valor) FILTER (WHERE digito IN ('2', '6')), 0) AS VALOR_FORA,
         coalesce(sum(valor_isentas) FILTER (WHERE digito IN ('2', '6')), 0) AS VALOR_ISENTAS_FORA,
         coalesce(sum(valor_outras) FILTER (WHERE digito IN ('2', '6')), 0) AS VALOR_OUTRAS_FORA,
         coalesce(sum(valor_st) FILTER (WHERE digito IN ('2', '6')), 0) AS VALOR_ST_FORA,
         coalesce(sum(valor_ipi) FILTER (WHERE digito IN ('2', '6')), 0) AS VALOR_IPI_FORA,
         coalesce(sum(valor_difal) FILTER (WHERE digito IN ('2', '6')), 0) AS VALOR_DIFAL_FORA,
         coalesce(sum(valor_contabil) FILTER (WHERE digito IN ('3', '7')), 0) AS VALOR_CONTABIL_EXTERIOR,
         coalesce(sum(base_calculo) FILTER (WHERE digito IN ('3', '7')), 0) AS BASE_CALCULO_EXTERIOR,
         coalesce(sum(valor) FILTER (WHERE digito IN ('3', '7')), 0) AS VALOR_EXTERIOR,
         coalesce(sum(valor_isentas) FILTER (WHERE digito IN ('3', '7')), 0) AS VALOR_ISENTAS_EXTERIOR,
         coalesce(sum(valor_outras) FILTER (WHERE digito IN ('3', '7')), 0) AS VALOR_OUTRAS_EXTERIOR,
         coalesce(sum(valor_st) FILTER (WHERE digito IN ('3', '7')), 0) AS VALOR_ST_EXTERIOR,
         coalesce(sum(valor_ipi) FILTER (WHERE digito IN ('3', '7')), 0) AS VALOR_IPI_EXTERIOR,
         coalesce(sum(valor_difal) FILTER (WHERE digito IN ('3', '7')), 0) AS VALOR_DIFAL_EXTERIOR,
         coalesce(sum(valor_contabil), 0) AS VALOR_CONTABIL_TOTAL,
         coalesce(sum(base_calculo), 0) AS BASE_CALCULO_TOTAL,
         coalesce(sum(valor), 0) AS VALOR_TOTAL,
         coalesce(sum(valor_isentas), 0) AS VALOR_ISENTAS_TOTAL,
         coalesce(sum(valor_outras), 0) AS VALOR_OUTRAS_TOTAL,
         coalesce(sum(valor_st), 0) AS VALOR_ST_TOTAL,
         coalesce(sum(valor_ipi), 0) AS VALOR_IPI_TOTAL,
         coalesce(sum(valor_difal), 0) AS VALOR_DIFAL_TOTAL
    FROM com_origem
 ) t
 ORDER BY c.cfop
