-- Rules of blocks E, G, H and 1 of the EFD layouts "002" to "004" (2009 to 2011).

-- The adjustment code of an assessment item (E111, E220): the state and the kind that the
-- historic's type and reversal give: '0' a debit, '1' a reversed credit, '2' a credit, '3' a
-- reversed debit, '4' a deduction ('E'), and '5' a debit kept out of the balance (extra-assessment:
-- the guide's special debits, E110 DEB_ESP), each after the assessment's digit p_apuracao ('0' the
-- own operations, '1' tax substitution) and followed by '9999'; null for any other historic.
CREATE OR REPLACE FUNCTION torva_fis.efd_codigo_ajuste_apuracao(p_uf text, p_tipo text, p_estorno integer,
                                                                p_extra integer DEFAULT 0, p_apuracao text DEFAULT '0')
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT trim(p_uf || p_apuracao || CASE WHEN p_tipo = 'D' AND p_estorno = 0 AND coalesce(p_extra, 0) = 1 THEN '59999'
                                         WHEN p_tipo = 'D' AND p_estorno = 0 THEN '09999'
                                         WHEN p_tipo = 'C' AND p_estorno = 1 THEN '19999'
                                         WHEN p_tipo = 'C' AND p_estorno = 0 THEN '29999'
                                         WHEN p_tipo = 'D' AND p_estorno = 1 THEN '39999'
                                         WHEN p_tipo = 'E' AND p_estorno = 0 THEN '49999' END)
$$;

GRANT EXECUTE ON FUNCTION torva_fis.efd_codigo_ajuste_apuracao(text, text, integer, integer, text) TO torva_user;

-- The CIAP movements of layout '004' (G125) of the given companies' assets in the period: per
-- ledger row of the period a balance ('SI') or, for an asset bought in the period, an acquisition
-- ('IM') with the asset's ICMS, equal rows merged with their ICMS added up; the end of the credit
-- ('BA') on the ledger row that carries the asset's last instalment, the 48th (the ledger is written
-- month by month, so its highest row alone is no end); the write-off ('OT') of an
-- asset written off in the period, on each of its ledger rows of the period.
CREATE OR REPLACE FUNCTION torva_fis.efd_ciap_movimentos_004(p_empresas integer[], p_inicio date, p_fim date)
RETURNS TABLE (cod_ind_bem text, dt_mov date, tipo_mov text, id_bem bigint, num_parc integer, vl_parc numeric,
               vl_op numeric, vl_st numeric, vl_frt numeric, vl_dif numeric)
LANGUAGE sql STABLE AS $$
  -- the ledger rows of the period through its date index, not the whole ledger of every asset:
  -- an asset's last instalment is found by its own rows (its index) only for a row at the 48th
  WITH periodo AS (
    SELECT b.id_bem, left(b.codigo_bem, 15) AS cod, b.data_aquisicao, b.data_baixa, b.valor_original_ciap,
           c.numero_parcela, c.valor, c.data_referencia
    FROM torva_fis.conta_corrente_ciap c
    JOIN torva_fis.bem b ON b.id_bem = c.id_bem
    WHERE b.codigo_empresa = ANY(p_empresas)
      AND c.data_referencia BETWEEN p_inicio AND p_fim
  )
  SELECT x.cod, x.dt_mov, x.tipo_mov, x.id_bem, x.numero_parcela, x.valor, sum(x.vl_op), 0::numeric, 0::numeric, 0::numeric
  FROM (SELECT r.cod, CASE WHEN r.data_aquisicao BETWEEN p_inicio AND p_fim THEN r.data_aquisicao ELSE p_inicio END AS dt_mov,
               CASE WHEN r.data_aquisicao BETWEEN p_inicio AND p_fim THEN 'IM' ELSE 'SI' END AS tipo_mov,
               r.id_bem, r.numero_parcela, r.valor, coalesce(r.valor_original_ciap, 0) AS vl_op
        FROM periodo r) x
  GROUP BY x.cod, x.dt_mov, x.tipo_mov, x.id_bem, x.numero_parcela, x.valor
  UNION ALL
  SELECT r.cod, r.data_referencia, 'BA', r.id_bem, NULL, NULL, NULL, NULL, NULL, NULL
  FROM periodo r
  WHERE r.numero_parcela >= 48
    AND NOT EXISTS (SELECT 1 FROM torva_fis.conta_corrente_ciap u
                    WHERE u.id_bem = r.id_bem AND u.numero_parcela > r.numero_parcela)
  UNION ALL
  SELECT r.cod, r.data_baixa, 'OT', r.id_bem, NULL, NULL, NULL, NULL, NULL, NULL
  FROM periodo r WHERE r.data_baixa BETWEEN p_inicio AND p_fim
$$;

GRANT EXECUTE ON FUNCTION torva_fis.efd_ciap_movimentos_004(integer[], date, date) TO torva_user;
