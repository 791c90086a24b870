-- G110: the period's CIAP appropriation, one line when the listed companies' assets not written
-- off before the period have ledger rows in it: the instalments (each distinct asset, date, type,
-- instalment and value once), the ICMS of the balance movements of G125, and the ratio of the
-- taxed and exported exits to all exits of the period (0 when the exits total 0).
WITH lista AS (SELECT g AS codigo_empresa FROM torva_fis.grupo_empresas(:codigo_empresa, :escopo_grupo) g),
parcelas AS (
  SELECT DISTINCT left(b.codigo_bem, 15), b.data_aquisicao, b.id_bem, c.numero_parcela, c.valor
  FROM torva_fis.conta_corrente_ciap c
  JOIN torva_fis.bem b ON b.id_bem = c.id_bem
  WHERE b.codigo_empresa IN (SELECT codigo_empresa FROM lista)
    AND (b.data_baixa IS NULL OR b.data_baixa >= CAST(:data_inicial AS date))
    AND c.data_referencia BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
),
saldo AS (
  SELECT sum(coalesce(m.vl_op, 0) + coalesce(m.vl_st, 0) + coalesce(m.vl_frt, 0) + coalesce(m.vl_dif, 0)) AS saldo_in_icms
  FROM torva_fis.efd_ciap_movimentos_004(ARRAY(SELECT codigo_empresa FROM lista), CAST(:data_inicial AS date),
                                         CAST(:data_final AS date)) m
  WHERE m.tipo_mov = 'SI'
),
saidas AS (
  SELECT nf.id_nota_fiscal, nf.valor_total, ca.sub_operacao
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  WHERE nf.tipo_documento = 1
    AND nf.efd_emitida
    AND ca.livro_fiscal = 1
    AND coalesce(nf.situacao, ' ') <> 'C' AND NOT coalesce(nf.situacao = 'G' AND nf.emitente = 0, false)
),
-- The ratio's totals worked out once: the taxed exits' bases from their items, the exported and
-- all exits' totals from the notes themselves (each note once).
totais AS MATERIALIZED (
  SELECT coalesce((SELECT sum(it.base_calculo_icms)
                   FROM saidas s JOIN pg_temp.efd_itens_mes it ON it.id_nota_fiscal = s.id_nota_fiscal
                   WHERE it.valor_icms > 0 AND s.sub_operacao <> 'exp'), 0)
           + coalesce((SELECT sum(s.valor_total) FROM saidas s WHERE s.sub_operacao = 'exp'), 0) AS vl_trib_exp,
         coalesce((SELECT sum(s.valor_total) FROM saidas s), 0) AS vl_total
),
apropriacao AS (
  SELECT t.vl_trib_exp, t.vl_total,
         CASE WHEN t.vl_total = 0 THEN 0 ELSE round(t.vl_trib_exp / t.vl_total, 4) END AS ind_per_sai,
         (SELECT sum(p.valor) FROM parcelas p) AS som_parc
  FROM totais t
)
SELECT 'G110' AS reg, torva_fis.efd_data(CAST(:data_inicial AS date)) AS dt_ini,
       torva_fis.efd_data(CAST(:data_final AS date)) AS dt_fin,
       torva_fis.efd_valor(coalesce(s.saldo_in_icms, 0)) AS saldo_in_icms,
       torva_fis.efd_valor(a.som_parc) AS som_parc,
       torva_fis.efd_valor(a.vl_trib_exp) AS vl_trib_exp,
       torva_fis.efd_valor(a.vl_total) AS vl_total,
       torva_fis.efd_valor(a.ind_per_sai, 4) AS ind_per_sai,
       torva_fis.efd_valor(round(a.som_parc * a.ind_per_sai, 2)) AS icms_aprop,
       '0,00' AS som_icms_oc
FROM apropriacao a CROSS JOIN saldo s
WHERE EXISTS (SELECT 1 FROM parcelas)
