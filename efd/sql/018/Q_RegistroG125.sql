-- G125: per asset, its instalments of the period (IM when acquired in the period, dated by the
-- acquisition, else SI at the period start; the active ones of assets in use and the inactive
-- ones of assets written off in the period), and for an asset written off in the period a BA
-- line per ledger row (dated by it) and an OT line per active one (dated by the write-off), with
-- zero values. Every row carries the totals G110 takes from the first: SALDO_IN_ICMS (the ICMS
-- of the SI and CI lines) and SOM_PARC (the instalments).
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
ledger AS (
  SELECT b.id_bem, b.codigo_bem, b.data_aquisicao, b.data_baixa, b.valor_original_ciap, c.numero_parcela, c.valor,
         c.data_referencia, c.ativo,
         b.data_baixa BETWEEN CAST(:DATA_INICIAL AS date) AND CAST(:DATA_FINAL AS date) AS baixado_no_periodo
  FROM torva_fis.conta_corrente_ciap c
  JOIN torva_fis.bem b ON b.id_bem = c.id_bem
  WHERE c.data_referencia BETWEEN CAST(:DATA_INICIAL AS date) AND CAST(:DATA_FINAL AS date)
    AND b.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
),
linhas AS (
  SELECT DISTINCT left(l.codigo_bem, 15) AS cod_ind_bem,
         CASE WHEN l.data_aquisicao BETWEEN CAST(:DATA_INICIAL AS date) AND CAST(:DATA_FINAL AS date)
              THEN l.data_aquisicao ELSE CAST(:DATA_INICIAL AS date) END AS dt_mov,
         CASE WHEN l.data_aquisicao BETWEEN CAST(:DATA_INICIAL AS date) AND CAST(:DATA_FINAL AS date)
              THEN 'IM' ELSE 'SI' END AS tipo_mov,
         coalesce(l.valor_original_ciap, 0) AS vl_op, l.id_bem, l.numero_parcela, trunc(l.valor, 2) AS valor
  FROM ledger l
  WHERE (l.ativo = 1 AND (l.data_baixa IS NULL OR l.data_baixa >= CAST(:DATA_INICIAL AS date)))
     OR (l.ativo = 0 AND l.baixado_no_periodo)
  UNION ALL
  SELECT left(l.codigo_bem, 15), l.data_referencia, 'BA', 0, l.id_bem, 0, 0
  FROM ledger l
  WHERE l.baixado_no_periodo
  UNION ALL
  SELECT left(l.codigo_bem, 15), l.data_baixa, 'OT', 0, l.id_bem, 0, 0
  FROM ledger l
  WHERE l.baixado_no_periodo AND l.ativo = 1
)
SELECT 'G125' AS reg,
       x.cod_ind_bem,
       torva_fis.efd_data(x.dt_mov) AS dt_mov,
       x.tipo_mov,
       torva_fis.efd_valor_arredondado(x.vl_op, 2) AS vl_imob_icms_op,
       '0,00' AS vl_imob_icms_st,
       '0,00' AS vl_imob_icms_frt,
       '0,00' AS vl_imob_icms_dif,
       lpad(x.numero_parcela::text, 3, '0') AS num_parc,
       torva_fis.efd_valor_arredondado(x.valor, 2) AS vl_parc_pass,
       x.id_bem,
       torva_fis.efd_valor_arredondado(sum(CASE WHEN x.tipo_mov IN ('SI', 'CI') THEN x.vl_op ELSE 0 END) OVER (), 2) AS saldo_in_icms,
       torva_fis.efd_valor_arredondado(sum(x.valor) OVER (), 2) AS som_parc
FROM linhas x
ORDER BY x.cod_ind_bem COLLATE "C", x.numero_parcela, x.dt_mov, x.tipo_mov COLLATE "C", x.id_bem
