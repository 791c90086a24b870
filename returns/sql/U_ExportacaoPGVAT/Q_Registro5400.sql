-- 5400: the period's output documents (C100, D100, C500, D500, not cancelled), as 5200 without
-- the import mark; the access key for document type 31 only.
-- A document without its type code is left out, as in 5200, and listed in the report.
WITH documentos AS (
  SELECT v.id_nota_fiscal, v.cod_sit, v.data_emissao, v.data_saida_entrada, v.tipo_documento, v.emitente,
         v.codigo_chave, v.serie, v.documento, v.cod_part, v.valor_total, v.chave_acesso,
         sum(v.base_calculo_icms) AS base_icms, sum(v.valor_icms) AS valor_icms
  FROM torva_fis.v_nota_saida_icms v
  WHERE v.codigo_empresa = ANY (CAST(:grupo AS bigint[]))
    AND v.data_emissao BETWEEN :data_inicial AND :data_final
    AND v.registro_efd IN ('C100', 'D100', 'C500', 'D500')
    AND v.cod_sit <> '02'
    AND nullif(trim(v.codigo_chave), '') IS NOT NULL
  GROUP BY v.id_nota_fiscal, v.cod_sit, v.data_emissao, v.data_saida_entrada, v.tipo_documento, v.emitente,
           v.codigo_chave, v.serie, v.documento, v.cod_part, v.valor_total, v.chave_acesso
)
SELECT /*PRG# PGVAT*/ '5400' AS reg,
       CASE WHEN d.cod_sit IN ('02', '03', '04', '05') THEN ' ' ELSE to_char(d.data_emissao, 'DDMMYYYY') END AS dt_emissao,
       lpad(trim(d.codigo_chave), 2, '0') AS tip_doc,
       lpad(substr(replace(d.serie, ' ', ''), 1, 3), 3, ' ') AS ser,
       substr(d.documento, 1, 9) AS num_doc,
       CASE WHEN d.cod_sit IN ('02', '03', '04', '05') THEN ' ' ELSE d.cod_part::text END AS cod_destinatario,
       CASE WHEN d.cod_sit IN ('02', '03', '04', '05', '08') THEN ' '
            WHEN d.tipo_documento = 1 THEN to_char(d.data_emissao, 'DDMMYYYY')
            ELSE to_char(greatest(d.data_saida_entrada, d.data_emissao), 'DDMMYYYY') END AS dt_s,
       CASE WHEN d.cod_sit IN ('02', '03', '04', '05', '08') THEN ' ' ELSE torva_fis.pgvat_valor(d.valor_total) END AS vl_doc,
       CASE WHEN d.cod_sit IN ('02', '03', '04', '05', '08') THEN ' ' ELSE torva_fis.pgvat_valor(d.base_icms) END AS vl_bc_icms,
       CASE WHEN d.cod_sit IN ('02', '03', '04', '05', '08') THEN ' ' ELSE torva_fis.pgvat_valor(d.valor_icms) END AS vl_icms,
       CASE WHEN trim(d.codigo_chave) = '31'
             AND (CAST(:data_inicial AS date) >= DATE '2012-04-01' OR d.emitente = 0) THEN d.chave_acesso END AS chave_acesso,
       d.id_nota_fiscal,
       d.cod_sit
FROM documentos d
ORDER BY d.data_emissao, d.documento, d.id_nota_fiscal
-- Disabled invoice numbers are not part of the file:
-- UNION ALL SELECT ... FROM torva_nfe.inutilizacao ...
