-- The period's items of the header company's registration group as the GIA takes them and as
-- records C190/D190 take them, per invoice, CST, CFOP and rate. A GIA group and a C190/D190
-- group meet in one row only when their accounting values are equal too, so a row with values
-- on one side only shows where the two differ. PORTARIA_CAT counts the CAT 66 adjustments of the
-- row; EXITE_C197_D197 those of the whole result.
-- The window puts in the item view ({VISAO}) and the date the GIA reads ({DATA_GIA}), and keeps
-- the blocks SAIDA for the outputs or ENTRADA for the inputs.
WITH empresas AS (
  SELECT e.codigo_empresa
    FROM torva_fis.empresa e
    JOIN torva_fis.empresa h ON trim(h.cgc) = trim(e.cgc)
                            AND trim(h.inscricao_estadual) = trim(e.inscricao_estadual)
   WHERE h.codigo_empresa = :CODIGO_EMPRESA
),
itens AS (
  SELECT v.*,
         trim(to_char(v.cst_icms, 'FM000')) AS cst_texto,
         trim(to_char(trunc(v.cfop), 'FM0000')) AS cfop_texto,
         coalesce(v.aliquota_icms, 0) AS aliquota
    FROM torva_fis.{VISAO} v
   WHERE v.codigo_empresa IN (SELECT codigo_empresa FROM empresas)
     -- the dates the two sides below read, so that the other months are never read
     AND (v.{DATA_GIA} BETWEEN :DATA_INICIAL AND :DATA_FINAL
          OR v.data_saida_entrada BETWEEN :DATA_INICIAL AND :DATA_FINAL)
),
gia AS (
  SELECT v.codigo_empresa, v.id_nota_fiscal, v.documento, v.serie, v.data_saida_entrada, v.cst_texto AS cst_icms,
         v.cfop_texto AS cfop, v.aliquota AS aliquota_icms,
         sum(coalesce(v.valor_contabil, 0)) AS valor_contabil,
         sum(coalesce(v.base_calculo_icms, 0)) AS base_calculo_gia,
         sum(coalesce(v.valor_icms, 0)) AS valor_icms_gia,
         sum(coalesce(v.valor_icms_isentas, 0)) AS valor_icms_isentas_gia,
         /*SAIDA(I)*/ sum(coalesce(v.valor_icms_outras, 0)) AS outras_gia, /*SAIDA(F)*/
         /*ENTRADA(I)*/ sum(coalesce(v.valor_icms_outras_gia, 0)) - sum(coalesce(v.valor_ipi_outras_gia, 0)) AS outras_gia, /*ENTRADA(F)*/
         sum(coalesce(v.valor_icms_st, 0)) AS imp_ret_substituto_st_gia,
         /*SAIDA(I)*/ 0::numeric AS valor_icms_st_substituido_gia,
         sum(coalesce(v.vlr_ipi_item, 0)) AS valor_ipi_outros_gia,
         0::numeric AS valor_reducao, /*SAIDA(F)*/
         /*ENTRADA(I)*/ sum(coalesce(v.valor_icms_st_substituido, 0)) AS valor_icms_st_substituido_gia,
         sum(coalesce(v.valor_ipi_outras_gia, 0)) AS valor_ipi_outras_gia,
         0::numeric AS valor_reducao_base_calculo,
         0::numeric AS base_calculo_desoneracao_icms,
         0::numeric AS valor_desoneracao, /*ENTRADA(F)*/
         0::numeric AS base_calculo_icms,
         0::numeric AS valor_icms,
         0::numeric AS base_calculo_icms_st,
         0::numeric AS valor_icms_st,
         0::numeric AS vlr_ipi_item
    FROM itens v
    JOIN torva_mat.estado es ON es.uf = v.uf
   WHERE v.{DATA_GIA} BETWEEN :DATA_INICIAL AND :DATA_FINAL
     /*SAIDA(I)*/ AND coalesce(v.isenta_valor_contabil, 0) <> 1 /*SAIDA(F)*/
     AND v.cfop IS NOT NULL
     AND coalesce(v.situacao_nfe, ' ') NOT IN ('C', 'G')
     -- the CFOPs the GIA leaves out: 5927 counts in São Paulo only
     AND ((coalesce(v.uf_empresa, ' ') <> 'SP' AND trunc(v.cfop) NOT IN (1602, 5602, 5927))
          OR (v.uf_empresa = 'SP' AND trunc(v.cfop) NOT IN (1602, 5602)))
     -- interstate operations with states of GIA code 09, 11 or 26 are not in the GIA (but for an
     -- input CT-e of code 26 under a CFOP of the 6000s)
     AND (NOT ((v.cfop > 2000 AND v.cfop < 3000) OR (v.cfop > 6000 AND v.cfop < 7000))
          OR coalesce(es.codigo_uf_gia, 0) NOT IN (9, 11, 26)
          /*ENTRADA(I)*/ OR (es.codigo_uf_gia = 26 AND upper(v.especie) = 'CTE' AND v.cfop_texto LIKE '6%') /*ENTRADA(F)*/)
   GROUP BY v.codigo_empresa, v.id_nota_fiscal, v.documento, v.serie, v.data_saida_entrada, v.cst_texto, v.cfop_texto,
            v.aliquota
  /*SAIDA(I)*/
  HAVING sum(coalesce(v.valor_contabil, 0)) + sum(coalesce(v.base_calculo_icms, 0)) + sum(coalesce(v.valor_icms, 0))
         + sum(coalesce(v.valor_icms_isentas, 0)) + sum(coalesce(v.valor_icms_outras, 0))
         + sum(coalesce(v.valor_icms_st, 0)) <> 0
  /*SAIDA(F)*/
),
efd AS (
  SELECT v.codigo_empresa, v.id_nota_fiscal, v.documento, v.serie, v.data_saida_entrada, v.cst_texto AS cst_icms,
         v.cfop_texto AS cfop, v.aliquota AS aliquota_icms,
         sum(coalesce(v.valor_contabil, 0)) AS valor_contabil,
         0::numeric AS base_calculo_gia,
         0::numeric AS valor_icms_gia,
         0::numeric AS valor_icms_isentas_gia,
         0::numeric AS outras_gia,
         0::numeric AS imp_ret_substituto_st_gia,
         0::numeric AS valor_icms_st_substituido_gia,
         /*SAIDA(I)*/ 0::numeric AS valor_ipi_outros_gia,
         sum(coalesce(v.valor_reducao_base_calculo, 0)) AS valor_reducao, /*SAIDA(F)*/
         /*ENTRADA(I)*/ 0::numeric AS valor_ipi_outras_gia,
         sum(coalesce(v.valor_reducao_base_calculo, 0)) AS valor_reducao_base_calculo,
         sum(coalesce(v.base_calculo_desoneracao_icms, 0)) AS base_calculo_desoneracao_icms,
         sum(coalesce(v.valor_reducao_base_calculo, 0))
           + sum(coalesce(v.base_calculo_desoneracao_icms, 0) * coalesce(v.aliquota_desoneracao_icms, 0) / 100)
           AS valor_desoneracao, /*ENTRADA(F)*/
         sum(coalesce(v.base_calculo_icms, 0)) AS base_calculo_icms,
         sum(coalesce(v.valor_icms, 0)) AS valor_icms,
         sum(coalesce(v.base_calculo_icms_st, 0)) AS base_calculo_icms_st,
         /*SAIDA(I)*/ sum(coalesce(v.valor_icms_st, 0)) AS valor_icms_st,
         sum(coalesce(v.vlr_ipi_item, 0)) AS vlr_ipi_item /*SAIDA(F)*/
         -- inputs: the ST of items with an ST base, the IPI of items with an IPI rate
         /*ENTRADA(I)*/ sum(CASE WHEN coalesce(v.base_calculo_icms_st, 0) <> 0 THEN coalesce(v.valor_icms_st, 0) ELSE 0 END)
           AS valor_icms_st,
         sum(CASE WHEN coalesce(v.aliquota_ipi, 0) <> 0 THEN coalesce(v.vlr_ipi_item, 0) ELSE 0 END) AS vlr_ipi_item
         /*ENTRADA(F)*/
    FROM itens v
   WHERE v.data_saida_entrada BETWEEN :DATA_INICIAL AND :DATA_FINAL
     AND coalesce(v.cod_sit, ' ') NOT IN ('02', '03', '04', '05')
   GROUP BY v.codigo_empresa, v.id_nota_fiscal, v.documento, v.serie, v.data_saida_entrada, v.cst_texto, v.cfop_texto,
            v.aliquota
),
linhas AS (
  SELECT u.codigo_empresa, u.id_nota_fiscal, u.documento, u.serie, /*SAIDA(I)*/ u.data_saida_entrada, /*SAIDA(F)*/
         u.cst_icms, u.cfop, u.aliquota_icms, u.valor_contabil,
         sum(u.base_calculo_gia) AS base_calculo_gia,
         sum(u.valor_icms_gia) AS valor_icms_gia,
         sum(u.valor_icms_isentas_gia) AS valor_icms_isentas_gia,
         sum(u.outras_gia) AS outras_gia,
         sum(u.imp_ret_substituto_st_gia) AS imp_ret_substituto_st_gia,
         sum(u.valor_icms_st_substituido_gia) AS valor_icms_st_substituido_gia,
         /*SAIDA(I)*/ sum(u.valor_ipi_outros_gia) AS valor_ipi_outros_gia,
         sum(u.valor_reducao) AS valor_reducao, /*SAIDA(F)*/
         /*ENTRADA(I)*/ sum(u.valor_ipi_outras_gia) AS valor_ipi_outras_gia,
         sum(u.valor_reducao_base_calculo) AS valor_reducao_base_calculo,
         sum(u.base_calculo_desoneracao_icms) AS base_calculo_desoneracao_icms,
         sum(u.valor_desoneracao) AS valor_desoneracao, /*ENTRADA(F)*/
         sum(u.base_calculo_icms) AS base_calculo_icms,
         sum(u.valor_icms) AS valor_icms,
         sum(u.base_calculo_icms_st) AS base_calculo_icms_st,
         sum(u.valor_icms_st) AS valor_icms_st,
         sum(u.vlr_ipi_item) AS vlr_ipi_item
    FROM (SELECT * FROM gia UNION ALL SELECT * FROM efd) u
   GROUP BY u.codigo_empresa, u.id_nota_fiscal, u.documento, u.serie, /*SAIDA(I)*/ u.data_saida_entrada, /*SAIDA(F)*/
            u.cst_icms, u.cfop, u.aliquota_icms, u.valor_contabil
),
ajustes AS (
  SELECT l.*,
         coalesce((SELECT count(*)
                     FROM torva_nfe.nota_fiscal_ajuste a
                    WHERE a.id_nota_fiscal = l.id_nota_fiscal
                      AND a.cfop = CAST(l.cfop AS numeric)
                      AND a.cst = CAST(l.cst_icms AS integer)), 0) AS portaria_cat
    FROM linhas l
)
SELECT a.*,
       sum(a.portaria_cat) OVER () AS exite_c197_d197,
       CASE WHEN a.portaria_cat = 0 THEN 'Não' ELSE 'Sim' END AS divergencia_portaria_cat
  FROM ajustes a
 ORDER BY a.codigo_empresa, a.cst_icms, a.cfop, a.id_nota_fiscal
