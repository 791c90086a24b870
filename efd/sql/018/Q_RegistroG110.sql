-- G110: the CIAP appropriation of the period, one row when the registration group has CIAP
-- ledger rows in the period of assets not written off before it (also block 0's gate for 0300
-- to 0600), none otherwise. SALDO_IN_ICMS and SOM_PARC are those of the first G125 row, bound
-- by the block (null at the gate). The output share of taxed and exported outputs is 0 for a
-- period whose outputs total 0. 010 and 009 sum the instalments as stored into a SOM_PARC of their own.
WITH grupo AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
ciap AS (
  SELECT DISTINCT left(b.codigo_bem, 15) AS cod_ind_bem,
         CASE WHEN b.data_aquisicao BETWEEN CAST(:DATA_INICIAL AS date) AND CAST(:DATA_FINAL AS date)
              THEN b.data_aquisicao ELSE CAST(:DATA_INICIAL AS date) END AS dt_mov,
         CASE WHEN b.data_aquisicao BETWEEN CAST(:DATA_INICIAL AS date) AND CAST(:DATA_FINAL AS date)
              THEN 'IM' ELSE 'SI' END AS tipo_mov,
         b.id_bem, c.numero_parcela, /*TRUNCA-018(I)*/trunc(c.valor, 2)/*TRUNCA-018(F)*//*TRUNCA-010(R) c.valor TRUNCA-010(R)*/ AS valor
  FROM torva_fis.conta_corrente_ciap c
  JOIN torva_fis.bem b ON b.id_bem = c.id_bem
  WHERE c.data_referencia BETWEEN CAST(:DATA_INICIAL AS date) AND CAST(:DATA_FINAL AS date)
    AND b.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND (b.data_baixa IS NULL OR b.data_baixa >= CAST(:DATA_INICIAL AS date))
),
itens AS (
  SELECT v.valor_icms, v.base_calculo_icms, v.valor_total, v.sub_operacao_categoria,
         row_number() OVER (PARTITION BY v.id_nota_fiscal ORDER BY v.id_item_nota) AS ordem
  FROM pg_temp.efd_mes v
  WHERE v.tipo_documento = 1 AND v.codigo_empresa = ANY(ARRAY(SELECT codigo_empresa FROM grupo))
    AND v.data_emissao BETWEEN CAST(:DATA_INICIAL AS date) AND CAST(:DATA_FINAL AS date)
    AND coalesce(v.cod_sit, '00') NOT IN ('02', '03', '04', '05')
    AND v.registro_efd IN ('C100', 'C400', 'C500', 'D100', 'D500')
),
saidas AS (
  SELECT coalesce(sum(CASE WHEN coalesce(i.sub_operacao_categoria, '') <> 'exp' AND i.valor_icms > 0 THEN i.base_calculo_icms
                           WHEN i.sub_operacao_categoria = 'exp' AND i.ordem = 1 THEN i.valor_total
                           ELSE 0 END), 0) AS trib,
         -- The views repeat the document's total on each of its items: counted once per document.
         coalesce(sum(i.valor_total) FILTER (WHERE i.ordem = 1), 0) AS total
  FROM itens i
),
indice AS (
  SELECT s.trib, s.total, CASE WHEN s.total = 0 THEN 0 ELSE round(s.trib / s.total, 4) END AS ind_per_sai
  FROM saidas s
)
SELECT 'G110' AS reg,
       torva_fis.efd_data(CAST(:DATA_INICIAL AS date)) AS dt_ini,
       torva_fis.efd_data(CAST(:DATA_FINAL AS date)) AS dt_fin,
       CAST(:g110_saldo_in_icms AS text) AS saldo_in_icms,
       /*SOM-PARC-018(I)*/CAST(:g110_som_parc AS text)/*SOM-PARC-018(F)*/
       /*SOM-PARC-010(R) torva_fis.efd_valor(coalesce((SELECT sum(c.valor) FROM ciap c), 0)) SOM-PARC-010(R)*/ AS som_parc,
       -- The output share's columns each read the one row of the period's outputs: a statement
       -- that asks only whether the row exists (block 0's gate) reads no output.
       (SELECT torva_fis.efd_valor_arredondado(x.trib, 2) FROM indice x) AS vl_trib_exp,
       (SELECT torva_fis.efd_valor_arredondado(x.total, 2) FROM indice x) AS vl_total,
       (SELECT torva_fis.efd_valor_arredondado(x.ind_per_sai, 4) FROM indice x) AS ind_per_sai,
       (SELECT torva_fis.efd_valor_arredondado(coalesce((SELECT sum(c.valor) FROM ciap c), 0) * x.ind_per_sai, 2)
        FROM indice x) AS icms_aprop,
       '0,00' AS som_icms_oc
WHERE EXISTS (SELECT 1 FROM ciap)
