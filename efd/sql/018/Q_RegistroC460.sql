-- C460: the coupons of a reduction Z, voided and denied ones left out; a cancelled coupon (02)
-- keeps only its identification. 016 writes the voided and denied ones too, blanked as the
-- cancelled.
-- The coupons' lines are the run's month's (pg_temp.efd_mes), found by their document.
WITH reducoes AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_reducao_z AS bigint[])) WITH ORDINALITY AS p(id, ordem)
), documentos AS (
  SELECT r.ordem, n.id_nota_fiscal, trim(n.modelo) AS modelo, n.cod_sit, n.documento, n.data_emissao, n.valor_total,
         sum(trunc(n.valor_pis, 2)) AS pis, sum(trunc(n.valor_cofins, 2)) AS cofins,
         CASE WHEN n.documento ~ '^[0-9]+$' THEN CAST(n.documento AS numeric) END AS numero
  FROM /*CUPONS-018(I)*/torva_fis.efd_cupons_reducao_z/*CUPONS-018(F)*//*CUPONS-006(R) torva_fis.efd_cupons_serie_reducao_z CUPONS-006(R)*/(CAST(:id_reducao_z AS bigint[])) c
  JOIN reducoes r ON r.id = c.id_reducao_z
  JOIN pg_temp.efd_mes n ON n.tipo_documento = 1 AND n.id_nota_fiscal = c.id_nota_fiscal
  WHERE n.registro_efd = 'C400' /*SITUACOES-017(I)*/ AND n.cod_sit NOT IN ('04', '05') /*SITUACOES-017(F)*/
  GROUP BY r.ordem, n.id_nota_fiscal, trim(n.modelo), n.cod_sit, n.documento, n.data_emissao, n.valor_total
)
SELECT 'C460' AS reg,
       d.modelo AS cod_mod,
       d.cod_sit AS cod_sit,
       substr(d.documento, 1, 6) AS num_doc,
       CASE WHEN d.cod_sit IN ('02' /*SITUACOES-016(R), '04', '05' SITUACOES-016(R)*/) THEN ' ' ELSE torva_fis.efd_data(d.data_emissao) END AS dt_doc,
       CASE WHEN d.cod_sit IN ('02' /*SITUACOES-016(R), '04', '05' SITUACOES-016(R)*/) THEN ' ' ELSE torva_fis.efd_valor(d.valor_total) END AS vl_doc,
       CASE WHEN d.cod_sit IN ('02' /*SITUACOES-016(R), '04', '05' SITUACOES-016(R)*/) THEN ' ' ELSE torva_fis.efd_valor(coalesce(d.pis, 0)) END AS vl_pis,
       CASE WHEN d.cod_sit IN ('02' /*SITUACOES-016(R), '04', '05' SITUACOES-016(R)*/) THEN ' ' ELSE torva_fis.efd_valor(coalesce(d.cofins, 0)) END AS vl_cofins,
       ' ' AS cpf_cnpj,
       ' ' AS nom_adq,
       d.id_nota_fiscal AS id_nota_fiscal,
       d.ordem AS ordem_pai
FROM documentos d
ORDER BY d.ordem, d.numero, d.documento, d.id_nota_fiscal
