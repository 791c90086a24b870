-- G125 of layouts 010 and 009: per asset of the company not written off before the period, its
-- instalments of the period as stored, active or not (IM when acquired in the period, dated by
-- the acquisition, else SI at the period start); a BA line for the ledger row of the period that
-- holds the asset's highest instalment number once the 48 of the appropriation are reached (a
-- ledger kept month by month holds no later one yet) (009: the 48th), dated by it, written off or not,
-- and an OT line per instalment of the period of an asset written off in it (dated by the
-- write-off), with zero values. 006 takes every asset of the ledger, and its BA line only of an
-- asset not written off before the period. Every row carries G110's SALDO_IN_ICMS, the ICMS of the SI lines;
-- G110 sums the instalments itself.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
ledger AS (
  SELECT b.id_bem, b.codigo_bem, b.data_aquisicao, b.data_baixa, b.valor_original_ciap, c.numero_parcela, c.valor,
         c.data_referencia
  FROM torva_fis.conta_corrente_ciap c
  JOIN torva_fis.bem b ON b.id_bem = c.id_bem
  WHERE c.data_referencia BETWEEN CAST(:DATA_INICIAL AS date) AND CAST(:DATA_FINAL AS date)
    AND b.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    /*BAIXA-010(I)*/AND (b.data_baixa IS NULL OR b.data_baixa >= CAST(:DATA_INICIAL AS date))/*BAIXA-010(F)*/
),
linhas AS (
  SELECT DISTINCT left(l.codigo_bem, 15) AS cod_ind_bem,
         CASE WHEN l.data_aquisicao BETWEEN CAST(:DATA_INICIAL AS date) AND CAST(:DATA_FINAL AS date)
              THEN l.data_aquisicao ELSE CAST(:DATA_INICIAL AS date) END AS dt_mov,
         CASE WHEN l.data_aquisicao BETWEEN CAST(:DATA_INICIAL AS date) AND CAST(:DATA_FINAL AS date)
              THEN 'IM' ELSE 'SI' END AS tipo_mov,
         coalesce(l.valor_original_ciap, 0) AS vl_op, l.id_bem, l.numero_parcela, l.valor
  FROM ledger l
  UNION ALL
  SELECT left(l.codigo_bem, 15), l.data_referencia, 'BA', 0, l.id_bem, 0, 0
  FROM ledger l
  WHERE l.numero_parcela = /*ULTIMA-010(I)*/(SELECT max(u.numero_parcela) FROM torva_fis.conta_corrente_ciap u
                            WHERE u.id_bem = l.id_bem) AND l.numero_parcela >= 48/*ULTIMA-010(F)*//*ULTIMA-009(R) 48 ULTIMA-009(R)*/
    /*BAIXA-006(R) AND (l.data_baixa IS NULL OR l.data_baixa >= CAST(::DATA_INICIAL AS date)) BAIXA-006(R)*/
  UNION ALL
  SELECT left(l.codigo_bem, 15), l.data_baixa, 'OT', 0, l.id_bem, 0, 0
  FROM ledger l
  WHERE l.data_baixa BETWEEN CAST(:DATA_INICIAL AS date) AND CAST(:DATA_FINAL AS date)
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
       torva_fis.efd_valor_arredondado(sum(CASE WHEN x.tipo_mov = 'SI' THEN x.vl_op ELSE 0 END) OVER (), 2) AS saldo_in_icms
FROM linhas x
ORDER BY x.cod_ind_bem COLLATE "C", x.numero_parcela, x.dt_mov, x.tipo_mov COLLATE "C", x.id_bem
