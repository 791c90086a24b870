-- Package PKG_APURACAO_ICMS: the adjustment items of an assessment that the database computes
-- from the period's documents. Each procedure replaces only its own items of the target (the
-- partial when one is given, else the principal) and reads no other procedure's output, so a
-- re-run gives the same rows. Documents are taken as the summaries take them: outputs by issue
-- date, inputs by entry date, never cancelled, denied or voided ones; a principal leaves out the
-- days of its partials, whose items its summary adds.

-- What the month's rows the generation reads depend on: per table the month's read below reads,
-- its file and this transaction's writes to it. A run's steps share one read of the month while
-- this stays the same.
CREATE OR REPLACE FUNCTION pkg_apuracao_icms.assinatura_mes() RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT string_agg(c.oid || ':' || c.relfilenode || ':' || pg_stat_get_xact_tuples_inserted(c.oid) || ':'
                    || pg_stat_get_xact_tuples_updated(c.oid) || ':' || pg_stat_get_xact_tuples_deleted(c.oid), ',' ORDER BY c.oid)
    FROM pg_class c
   WHERE c.oid IN ('torva_nfe.nota_fiscal'::regclass, 'torva_nfe.item_nota'::regclass, 'torva_mat.nota_saida'::regclass,
                   'torva_mat.nota_entrada'::regclass, 'torva_ven.categoria_pedido'::regclass,
                   'torva_mat.categoria_nota_entrada'::regclass, 'torva_fin.cliente'::regclass, 'torva_mat.fornecedor'::regclass,
                   'torva_ven.entidade'::regclass, 'torva_fin.cep'::regclass, 'torva_fin.cidade'::regclass,
                   'torva_ven.categoria_ajustes_efd'::regclass)
$$;

-- The month's document lines of companies p_empresas from p_inicio to p_fim that any step of a
-- generation reads (the union of their conditions; never cancelled, denied or voided ones), in the
-- connection's work table, read once per transaction: a later step of the same run, for these
-- companies or some of them within the period, takes the rows already read, unless the
-- transaction wrote to the tables behind them since. Outputs dated by issue, inputs by entry.
-- The rows are the invoice views' rows (same joins, same derived category, situation code, state,
-- document number and accounting value), read from their tables with only the joins these columns
-- need: the company's documents of the period through their index, then per document (a LATERAL
-- union is planned per row, so the read costs the company's month, never the whole item table)
-- only the items some step reads by their values, through the partial index item_nota_apuracao
-- (of 1 item in 8 in a typical month), and every item of the documents whose category a step
-- reads whole; then, for the lines kept only (OFFSET 0 keeps the planner from joining them
-- earlier), the participant's joins that give the state. JIT compiling costs more than such a
-- read takes.
CREATE OR REPLACE FUNCTION pkg_apuracao_icms.carrega_mes(p_empresas integer[], p_inicio date, p_fim date)
RETURNS void
LANGUAGE plpgsql SET jit = off AS $$
DECLARE
  v_assinatura text := pkg_apuracao_icms.assinatura_mes();
BEGIN
  IF to_regclass('pg_temp.apuracao_mes') IS NULL THEN
    CREATE TEMP TABLE apuracao_mes (
      lado char(1),               -- 'S' output, 'E' input
      codigo_empresa integer,
      dia date,
      documento varchar(20),
      cfop numeric(6,1),
      categoria bigint,
      uf varchar(2),
      cod_sit varchar(2),
      situacao_nfe varchar(1),
      valor_contabil numeric(15,2),
      base_calculo_icms numeric(15,2),
      valor_icms numeric(15,2),
      valor_desoneracao_icms numeric(15,2),
      valor_credito_presumido numeric(15,2),
      id_historico_cred_presumido bigint,
      cod_ajuste_credito_presumido varchar(10),
      cod_ajuste_presumido_apuracao varchar(10),
      valor_estorno_debito_indevido numeric(15,2),
      gera_estorno_debito_indevido smallint,
      valor_fundersul numeric(15,2),
      diferencial_aliquota_icms numeric(7,4),
      valor_icms_diferencial numeric(15,2),
      cod_ajuste_difal varchar(10),
      valor_icms_st numeric(15,2),
      valor_icms_inter_destino_total numeric(15,2),
      valor_icms_inter_rem_total numeric(15,2),
      valor_combate_pobreza_total numeric(15,2)
    ) ON COMMIT DELETE ROWS;
    CREATE TEMP TABLE apuracao_mes_chave (
      empresas integer[],
      inicio date,
      fim date,
      assinatura text
    ) ON COMMIT DELETE ROWS;
  END IF;
  IF EXISTS (SELECT 1 FROM pg_temp.apuracao_mes_chave k
              WHERE k.empresas @> p_empresas AND k.inicio <= p_inicio AND k.fim >= p_fim
                AND k.assinatura = v_assinatura) THEN
    RETURN;
  END IF;
  DELETE FROM pg_temp.apuracao_mes;
  DELETE FROM pg_temp.apuracao_mes_chave;

  INSERT INTO pg_temp.apuracao_mes
  SELECT 'S', l.codigo_empresa, l.dia, l.documento, l.cfop, l.categoria, coalesce(en.uf, l.uf_dest, ci.uf), l.cod_sit, l.situacao,
         l.valor_contabil, l.base_calculo_icms, l.valor_icms, l.valor_desoneracao_icms, l.valor_credito_presumido,
         l.id_historico_cred_presumido, l.cod_ajuste_credito_presumido, l.cod_ajuste_presumido_apuracao,
         l.valor_estorno_debito_indevido, l.gera_estorno_debito_indevido, l.valor_fundersul, NULL, NULL, NULL,
         l.valor_icms_st, l.valor_icms_inter_uf_destino, l.valor_icms_inter_uf_remetente, l.valor_combate_pobreza
    FROM (
      SELECT nf.codigo_empresa, nf.data_emissao AS dia, coalesce(ns.nota_saida, nf.numero_documento::varchar(20)) AS documento, it.cfop,
             k.categoria, nf.uf_dest, k.cod_sit, nf.situacao,
             coalesce(it.valor_contabil, coalesce(it.total_item, 0) - coalesce(it.valor_desconto, 0) + coalesce(it.valor_frete, 0)
                      + coalesce(it.valor_seguro, 0) + coalesce(it.despesas_acessorias, 0) + coalesce(it.valor_ipi_item, it.valor_ipi, 0)
                      + coalesce(it.valor_icms_st, 0)) AS valor_contabil,
             it.base_calculo_icms, it.valor_icms, it.valor_desoneracao_icms, it.valor_credito_presumido,
             it.id_historico_cred_presumido, it.cod_ajuste_credito_presumido, it.cod_ajuste_presumido_apuracao,
             it.valor_estorno_debito_indevido, it.gera_estorno_debito_indevido, it.valor_fundersul,
             it.valor_icms_st, it.valor_icms_inter_uf_destino, it.valor_icms_inter_uf_remetente, it.valor_combate_pobreza,
             ns.codigo_cliente, nf.id_entidade_dest
        FROM torva_nfe.nota_fiscal nf
        LEFT JOIN torva_mat.nota_saida ns ON ns.id_nota_fiscal = nf.id_nota_fiscal
        CROSS JOIN LATERAL (
          SELECT coalesce(ns.sequencial_categoria_pedido, nf.categoria) AS categoria,
                 coalesce(nf.cod_sit, CASE WHEN nf.situacao = 'C' THEN '02' WHEN nf.situacao = 'G' THEN '04' WHEN nf.situacao = 'I' THEN '05'
                                           WHEN nf.finalidade_emissao = 2 THEN '06' ELSE '00' END)::varchar(2) AS cod_sit) k
        LEFT JOIN torva_ven.categoria_pedido cat ON cat.sequencial_categoria_pedido = k.categoria
        -- the document's items read by their values (through item_nota_apuracao), or all of them when
        -- its category is read whole
        CROSS JOIN LATERAL (
          SELECT i.* FROM torva_nfe.item_nota i
           WHERE i.id_nota_fiscal = nf.id_nota_fiscal
             AND NOT coalesce(k.categoria IN (SELECT a.sequencial_categoria_pedido FROM torva_ven.categoria_ajustes_efd a), false)
             AND (i.valor_credito_presumido > 0 OR (i.gera_estorno_debito_indevido = 1 AND i.valor_estorno_debito_indevido > 0)
                  OR i.valor_fundersul <> 0 OR i.valor_icms_st <> 0 OR i.valor_icms_inter_uf_destino <> 0
                  OR i.valor_icms_inter_uf_remetente <> 0 OR i.valor_combate_pobreza <> 0 OR i.diferencial_aliquota_icms > 0)
          UNION ALL
          SELECT i.* FROM torva_nfe.item_nota i
           WHERE i.id_nota_fiscal = nf.id_nota_fiscal
             AND k.categoria IN (SELECT a.sequencial_categoria_pedido FROM torva_ven.categoria_ajustes_efd a)) it
       WHERE nf.tipo_documento = 1
         AND nf.codigo_empresa = ANY (p_empresas)
         AND nf.data_emissao BETWEEN p_inicio AND p_fim
         AND coalesce(cat.livro_fiscal, 1) = 1
         AND k.cod_sit NOT IN ('02', '03', '04', '05')
         AND (it.valor_credito_presumido > 0 OR (it.gera_estorno_debito_indevido = 1 AND it.valor_estorno_debito_indevido > 0)
              OR it.valor_fundersul <> 0 OR it.valor_icms_st <> 0
              OR it.valor_icms_inter_uf_destino <> 0 OR it.valor_icms_inter_uf_remetente <> 0 OR it.valor_combate_pobreza <> 0
              -- one hashed read of the fund settings, not a probe per line
              OR k.categoria IN (SELECT a.sequencial_categoria_pedido FROM torva_ven.categoria_ajustes_efd a))
      -- the participant's state for the lines kept only
      OFFSET 0) l
    LEFT JOIN torva_fin.cliente cl ON cl.codigo_cliente = l.codigo_cliente
    LEFT JOIN torva_ven.entidade en ON en.id_entidade = coalesce(l.id_entidade_dest, cl.id_entidade)
    LEFT JOIN torva_fin.cep cp ON replace(cp.cep, '-', '') = replace(en.cep, '-', '')
    LEFT JOIN torva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade;

  INSERT INTO pg_temp.apuracao_mes
  SELECT 'E', l.codigo_empresa, l.dia, l.documento, l.cfop, l.categoria, coalesce(l.uf, en.uf, ci.uf), l.cod_sit, l.situacao,
         l.valor_contabil, l.base_calculo_icms, l.valor_icms, l.valor_desoneracao_icms, l.valor_credito_presumido,
         l.id_historico_cred_presumido, l.cod_ajuste_credito_presumido, l.cod_ajuste_presumido_apuracao, NULL, NULL, NULL,
         l.diferencial_aliquota_icms, l.valor_icms_diferencial, l.cod_ajuste_difal,
         l.valor_icms_st, l.valor_icms_inter_uf_destino, l.valor_icms_inter_uf_remetente, l.valor_combate_pobreza
    FROM (
      SELECT nf.codigo_empresa, nf.data_saida_entrada AS dia, coalesce(ne.nota_entrada, nf.numero_documento::varchar(20)) AS documento,
             it.cfop, k.categoria, ne.uf, k.cod_sit, nf.situacao,
             coalesce(it.valor_contabil, coalesce(it.total_item, 0) - coalesce(it.valor_desconto, 0) + coalesce(it.valor_frete, 0)
                      + coalesce(it.valor_seguro, 0) + coalesce(it.despesas_acessorias, 0) + coalesce(it.valor_ipi_item, it.valor_ipi, 0)
                      + coalesce(it.valor_icms_st, 0)) AS valor_contabil,
             it.base_calculo_icms, it.valor_icms, it.valor_desoneracao_icms, it.valor_credito_presumido,
             it.id_historico_cred_presumido, it.cod_ajuste_credito_presumido, it.cod_ajuste_presumido_apuracao,
             it.diferencial_aliquota_icms, it.valor_icms_diferencial, it.cod_ajuste_difal,
             it.valor_icms_st, it.valor_icms_inter_uf_destino, it.valor_icms_inter_uf_remetente, it.valor_combate_pobreza,
             ne.codigo_fornecedor, nf.id_entidade_dest
        FROM torva_nfe.nota_fiscal nf
        LEFT JOIN torva_mat.nota_entrada ne ON ne.id_nota_fiscal = nf.id_nota_fiscal
        CROSS JOIN LATERAL (
          SELECT coalesce(ne.sequencial_categoria_entrada, nf.categoria) AS categoria,
                 coalesce(nf.cod_sit, CASE WHEN nf.situacao = 'C' THEN '02' WHEN nf.situacao = 'G' THEN '04' WHEN nf.situacao = 'I' THEN '05'
                                           WHEN nf.finalidade_emissao = 2 THEN '06' ELSE '00' END)::varchar(2) AS cod_sit) k
        LEFT JOIN torva_mat.categoria_nota_entrada cat ON cat.sequencial_categoria_entrada = k.categoria
        -- as for the outputs; a cattle category is read whole
        CROSS JOIN LATERAL (
          SELECT i.* FROM torva_nfe.item_nota i
           WHERE i.id_nota_fiscal = nf.id_nota_fiscal AND NOT coalesce(cat.estorna_credito_gado = 1, false)
             AND (i.valor_credito_presumido > 0 OR (i.gera_estorno_debito_indevido = 1 AND i.valor_estorno_debito_indevido > 0)
                  OR i.valor_fundersul <> 0 OR i.valor_icms_st <> 0 OR i.valor_icms_inter_uf_destino <> 0
                  OR i.valor_icms_inter_uf_remetente <> 0 OR i.valor_combate_pobreza <> 0 OR i.diferencial_aliquota_icms > 0)
          UNION ALL
          SELECT i.* FROM torva_nfe.item_nota i
           WHERE i.id_nota_fiscal = nf.id_nota_fiscal AND cat.estorna_credito_gado = 1) it
       WHERE nf.tipo_documento = 0
         AND nf.codigo_empresa = ANY (p_empresas)
         AND nf.data_saida_entrada BETWEEN p_inicio AND p_fim
         AND coalesce(cat.livro_fiscal, 1) = 1
         AND k.cod_sit NOT IN ('02', '03', '04', '05')
         AND (it.valor_credito_presumido > 0 OR it.diferencial_aliquota_icms > 0 OR cat.estorna_credito_gado = 1
              OR (it.valor_icms_st <> 0
                  AND trunc(it.cfop) IN (1410, 1411, 1414, 1415, 1660, 1661, 1662, 2410, 2411, 2414, 2415, 2660, 2661, 2662, 1603, 2603))
              OR (trunc(it.cfop) IN (1201, 1202, 1203, 1204, 1410, 1411, 2201, 2202, 2203, 2204, 2410, 2411, 3201, 3202)
                  AND (it.valor_icms_inter_uf_destino <> 0 OR it.valor_icms_inter_uf_remetente <> 0 OR it.valor_combate_pobreza <> 0)))
      OFFSET 0) l
    LEFT JOIN torva_mat.fornecedor fo ON fo.codigo_fornecedor = l.codigo_fornecedor
    LEFT JOIN torva_ven.entidade en ON en.id_entidade = coalesce(fo.id_entidade, l.id_entidade_dest)
    LEFT JOIN torva_fin.cep cp ON replace(cp.cep, '-', '') = replace(en.cep, '-', '')
    LEFT JOIN torva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade;

  INSERT INTO pg_temp.apuracao_mes_chave VALUES (p_empresas, p_inicio, p_fim, v_assinatura);
END
$$;

-- The period's document lines a run needs (p_para: 'ICMS' the lines with presumed credit, undue
-- debit, rate differential or a cattle category; 'FU' with FUNDERSUL; 'FE'/'FI' of the categories
-- of that fund), in the connection's work table, taken from the month's rows the run's steps share.
CREATE OR REPLACE FUNCTION pkg_apuracao_icms.carrega_documentos(p_codigo_empresa integer, p_data_inicio date, p_data_fim date,
                                                                p_id_principal bigint, p_exclui_parciais boolean,
                                                                p_consolidar integer, p_para text)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_empresas integer[] := ARRAY(SELECT pkg_apuracao_icms.empresas(p_codigo_empresa, p_consolidar));
  v_parciais daterange[] := '{}';
BEGIN
  IF p_exclui_parciais THEN
    v_parciais := ARRAY(SELECT daterange(a.data_inicial, a.data_final, '[]')
                          FROM torva_fis.relacionamento_apuracao_icms r
                          JOIN torva_fis.apuracao_icms a ON a.id_apuracao_icms = r.id_apuracao_icms_parcial
                         WHERE r.id_apuracao_icms_principal = p_id_principal);
  END IF;
  IF to_regclass('pg_temp.apuracao_documento') IS NULL THEN
    CREATE TEMP TABLE apuracao_documento (
      lado char(1),               -- 'S' output, 'E' input
      codigo_empresa integer,
      documento varchar(40),
      cfop integer,
      categoria bigint,
      valor_contabil numeric(15,2),
      base_calculo_icms numeric(15,2),
      valor_icms numeric(15,2),
      valor_desoneracao_icms numeric(15,2),
      valor_credito_presumido numeric(15,2),
      id_historico_cred_presumido bigint,
      cod_ajuste_credito_presumido varchar(10),
      cod_ajuste_presumido_apuracao varchar(10),
      valor_estorno_debito_indevido numeric(15,2),
      gera_estorno_debito_indevido smallint,
      valor_fundersul numeric(15,2),
      situacao_nfe varchar(1),
      diferencial_aliquota_icms numeric(7,4),
      valor_icms_diferencial numeric(15,2),
      cod_ajuste_difal varchar(10),
      devolucao_venda boolean
    ) ON COMMIT DELETE ROWS;
  END IF;
  DELETE FROM pg_temp.apuracao_documento;

  PERFORM pkg_apuracao_icms.carrega_mes(v_empresas, p_data_inicio, p_data_fim);

  INSERT INTO pg_temp.apuracao_documento
  SELECT 'S', s.codigo_empresa, s.documento, trunc(s.cfop)::integer, s.categoria, s.valor_contabil, s.base_calculo_icms,
         s.valor_icms, s.valor_desoneracao_icms, s.valor_credito_presumido, s.id_historico_cred_presumido,
         s.cod_ajuste_credito_presumido, s.cod_ajuste_presumido_apuracao, s.valor_estorno_debito_indevido,
         s.gera_estorno_debito_indevido, s.valor_fundersul, s.situacao_nfe, NULL, NULL, NULL, false
    FROM pg_temp.apuracao_mes s
   WHERE s.lado = 'S'
     AND s.codigo_empresa = ANY (v_empresas)
     AND s.dia BETWEEN p_data_inicio AND p_data_fim
     AND NOT (s.dia <@ ANY (v_parciais))
     AND CASE p_para
           WHEN 'ICMS' THEN s.valor_credito_presumido > 0 OR (s.gera_estorno_debito_indevido = 1 AND s.valor_estorno_debito_indevido > 0)
           WHEN 'FU' THEN s.valor_fundersul <> 0
           ELSE EXISTS (SELECT 1 FROM torva_ven.categoria_ajustes_efd a
                         WHERE a.sequencial_categoria_pedido = s.categoria AND a.finalidade = p_para)
         END;

  IF p_para = 'ICMS' THEN
    INSERT INTO pg_temp.apuracao_documento
    SELECT 'E', n.codigo_empresa, n.documento, trunc(n.cfop)::integer, n.categoria, n.valor_contabil, n.base_calculo_icms,
           n.valor_icms, n.valor_desoneracao_icms, n.valor_credito_presumido, n.id_historico_cred_presumido,
           n.cod_ajuste_credito_presumido, n.cod_ajuste_presumido_apuracao, NULL, NULL, NULL, n.situacao_nfe,
           n.diferencial_aliquota_icms, n.valor_icms_diferencial,
           coalesce(nullif(trim(n.cod_ajuste_difal), ''), nullif(trim(c.codigo_ajuste_dif_aliquota), '')),
           trunc(n.cfop)::integer IN (1201, 1202, 1203, 1204, 1410, 1411, 2201, 2202, 2203, 2204, 2410, 2411, 3201, 3202)
      FROM pg_temp.apuracao_mes n
      LEFT JOIN torva_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = n.categoria
     WHERE n.lado = 'E'
       AND n.codigo_empresa = ANY (v_empresas)
       AND n.dia BETWEEN p_data_inicio AND p_data_fim
       AND NOT (n.dia <@ ANY (v_parciais))
       AND (n.valor_credito_presumido > 0 OR n.diferencial_aliquota_icms > 0 OR c.estorna_credito_gado = 1);
  END IF;
END
$$;

-- Automatic ICMS items ('M', AUTOMATICO 1) of the target: presumed credit, its reversal on
-- returned sales, reversal of undue debits, input-invoice rate differential, reversal of the
-- credit of cattle purchases. Manual items, fund items and copies are never touched.
CREATE OR REPLACE PROCEDURE pkg_apuracao_icms.gerar_apuracao_icms(p_codigo_empresa integer, p_data_inicio date,
    p_data_final date, p_id_apuracao_icms bigint, p_id_apuracao_parcial bigint, p_consolidar_empresa_cnpj integer)
LANGUAGE plpgsql AS $$
DECLARE
  t torva_fis.apuracao_icms;
  p torva_fis.apuracao_icms;
  e torva_fis.empresa;
  r record;
  prm record;
  v_saida_e110 integer;
  v_saida_e111 integer;
  v_dev_credito integer;
  v_valor numeric;
  v_tipo text;
BEGIN
  t := pkg_apuracao_icms.trava_apuracao(p_id_apuracao_icms, p_id_apuracao_parcial);
  SELECT * INTO p FROM torva_fis.apuracao_icms WHERE id_apuracao_icms = p_id_apuracao_icms;
  SELECT * INTO e FROM torva_fis.empresa WHERE codigo_empresa = p_codigo_empresa;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Atenção! Empresa % não cadastrada.', p_codigo_empresa;
  END IF;
  -- the principal's switches, with the header's defaults when empty
  v_saida_e110 := coalesce(p.saida_credito_registro_e110, 1);
  v_saida_e111 := coalesce(p.saida_registro_e111, 0);
  v_dev_credito := coalesce(p.devolucao_saida_credito_e110, 1);

  PERFORM pkg_apuracao_icms.carrega_documentos(p_codigo_empresa, p_data_inicio, p_data_final, p.id_apuracao_icms,
                                               coalesce(p_id_apuracao_parcial, 0) = 0, p_consolidar_empresa_cnpj, 'ICMS');
  PERFORM pkg_apuracao_icms.inicia_itens();

  -- Presumed credit of outputs and of inputs that are not returned sales, per historic and code.
  IF v_saida_e110 = 1 THEN
    SELECT d.documento INTO r FROM pg_temp.apuracao_documento d
     WHERE d.valor_credito_presumido > 0 AND NOT d.devolucao_venda AND d.id_historico_cred_presumido IS NULL
     ORDER BY d.documento LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION 'Atenção! Crédito presumido sem histórico no documento %.', r.documento;
    END IF;
    FOR r IN
      SELECT d.id_historico_cred_presumido AS historico,
             CASE WHEN v_saida_e111 = 1 THEN d.cod_ajuste_presumido_apuracao ELSE d.cod_ajuste_credito_presumido END AS codigo,
             min(d.documento) AS documento, sum(d.valor_credito_presumido) AS valor
        FROM pg_temp.apuracao_documento d
       WHERE d.valor_credito_presumido > 0 AND NOT d.devolucao_venda
       GROUP BY 1, 2
    LOOP
      PERFORM pkg_apuracao_icms.confere_historico(r.historico, 'C', 0, NULL, r.codigo,
                                                  'o crédito presumido do documento ' || r.documento);
      INSERT INTO pg_temp.apuracao_item_novo VALUES (NULL, r.historico, r.codigo, r.valor, NULL);
    END LOOP;
  END IF;

  -- A returned sale reverses its presumed credit once: as a reversal of credits, or else as an
  -- other debit.
  SELECT sum(d.valor_credito_presumido) INTO v_valor FROM pg_temp.apuracao_documento d
   WHERE d.valor_credito_presumido > 0 AND d.devolucao_venda;
  IF v_valor > 0 THEN
    v_tipo := CASE WHEN v_dev_credito = 1 THEN 'DC' ELSE 'DD' END;
    prm := pkg_apuracao_icms.parametro_ajuste(p_codigo_empresa, v_tipo);
    IF v_tipo = 'DC' THEN
      PERFORM pkg_apuracao_icms.confere_historico(prm.id_historico_icms, 'C', 1, NULL, prm.codigo_ajuste,
                                                  'o estorno do crédito presumido das devoluções (parâmetro DC)');
    ELSE
      PERFORM pkg_apuracao_icms.confere_historico(prm.id_historico_icms, 'D', 0, 0, prm.codigo_ajuste,
                                                  'o estorno do crédito presumido das devoluções (parâmetro DD)');
    END IF;
    INSERT INTO pg_temp.apuracao_item_novo VALUES (v_tipo, prm.id_historico_icms, prm.codigo_ajuste, v_valor, NULL);
  END IF;

  -- Reversal of debits shown by mistake on outputs.
  SELECT sum(d.valor_estorno_debito_indevido) INTO v_valor FROM pg_temp.apuracao_documento d
   WHERE d.lado = 'S' AND d.gera_estorno_debito_indevido = 1 AND d.valor_estorno_debito_indevido > 0;
  IF v_valor > 0 THEN
    prm := pkg_apuracao_icms.parametro_ajuste(p_codigo_empresa, 'DI');
    PERFORM pkg_apuracao_icms.confere_historico(prm.id_historico_icms, 'D', 1, NULL, prm.codigo_ajuste,
                                                'o estorno de débito indevido (parâmetro DI)');
    INSERT INTO pg_temp.apuracao_item_novo VALUES ('DI', prm.id_historico_icms, prm.codigo_ajuste, v_valor, NULL);
  END IF;

  -- Rate differential of the company's own inputs, as one debit (extra-assessment by the switch).
  IF coalesce(e.gera_ajuste_difal_e110, 0) = 1 THEN
    SELECT sum(trunc(d.valor_icms_diferencial, 2)) INTO v_valor FROM pg_temp.apuracao_documento d
     WHERE d.lado = 'E' AND d.codigo_empresa = p_codigo_empresa AND d.diferencial_aliquota_icms > 0
       AND d.cod_ajuste_difal IS NOT NULL;
    IF v_valor > 0 THEN
      prm := pkg_apuracao_icms.parametro_ajuste(p_codigo_empresa, 'DA');
      PERFORM pkg_apuracao_icms.confere_historico(prm.id_historico_icms, 'D', 0, coalesce(e.gera_extra_apuracao_difal_e110, 0),
                                                  prm.codigo_ajuste, 'o diferencial de alíquota (parâmetro DA)');
      INSERT INTO pg_temp.apuracao_item_novo VALUES ('DA', prm.id_historico_icms, prm.codigo_ajuste, v_valor, NULL);
    END IF;
  END IF;

  -- Reversal of the ICMS credit of cattle purchases.
  SELECT sum(d.valor_icms) INTO v_valor FROM pg_temp.apuracao_documento d
    JOIN torva_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = d.categoria
   WHERE d.lado = 'E' AND c.estorna_credito_gado = 1 AND d.valor_icms > 0;
  IF v_valor > 0 THEN
    prm := pkg_apuracao_icms.parametro_ajuste(p_codigo_empresa, 'EG');
    PERFORM pkg_apuracao_icms.confere_historico(prm.id_historico_icms, 'C', 1, NULL, prm.codigo_ajuste,
                                                'o estorno do crédito da compra de gado (parâmetro EG)');
    INSERT INTO pg_temp.apuracao_item_novo VALUES ('EG', prm.id_historico_icms, prm.codigo_ajuste, v_valor, NULL);
  END IF;

  PERFORM pkg_apuracao_icms.grava_itens(t.id_apuracao_icms, 'M');
END
$$;

-- A state fund over the outputs of categories configured for it ('FE' FEEF, 'FI' FUNDEINFRA):
-- base × rate per item, rounded half-up, summed per historic and code.
CREATE OR REPLACE FUNCTION pkg_apuracao_icms.itens_fundo(p_finalidade text, p_uf text, p_tipo_historico text,
                                                         p_vencimento date, p_nome text)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  r record;
BEGIN
  SELECT a.sequencial_categoria_pedido INTO r FROM torva_ven.categoria_ajustes_efd a
   WHERE a.finalidade = p_finalidade AND a.uf = p_uf AND (a.percentual IS NULL OR a.percentual <= 0)
     AND a.sequencial_categoria_pedido IN (SELECT d.categoria FROM pg_temp.apuracao_documento d WHERE d.lado = 'S')
   LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'Atenção! Percentual do % não informado nos ajustes EFD da categoria %.', p_nome, r.sequencial_categoria_pedido;
  END IF;
  FOR r IN
    SELECT a.id_historico_icms AS historico, trim(a.codigo_ajuste_doc_fiscal) AS codigo,
           sum(round(CASE coalesce(a.base_fundo, 'VC')
                       WHEN 'VC' THEN d.valor_contabil
                       WHEN 'BC' THEN d.base_calculo_icms
                       WHEN 'DS' THEN d.valor_desoneracao_icms
                       WHEN 'CP' THEN d.valor_credito_presumido
                     END * a.percentual / 100, 2)) AS valor,
           min(a.sequencial_categoria_pedido) AS categoria
      FROM pg_temp.apuracao_documento d
      JOIN torva_ven.categoria_ajustes_efd a ON a.sequencial_categoria_pedido = d.categoria
     WHERE d.lado = 'S' AND a.finalidade = p_finalidade AND a.uf = p_uf
     GROUP BY 1, 2
  LOOP
    PERFORM pkg_apuracao_icms.confere_historico(r.historico, p_tipo_historico, 0,
                                                CASE WHEN p_tipo_historico = 'D' THEN 1 END, r.codigo,
                                                'o ' || p_nome || ' da categoria ' || r.categoria);
    INSERT INTO pg_temp.apuracao_item_novo VALUES (NULL, r.historico, r.codigo, coalesce(r.valor, 0), p_vencimento);
  END LOOP;
END
$$;

-- FEEF of Mato Grosso: 'F' items, extra-assessment debits due the 5th of the next month.
CREATE OR REPLACE PROCEDURE pkg_apuracao_icms.apurar_feef(codigo_empresa integer, p_data_inicio date, p_data_fim date,
    p_id_apuracao_icms bigint, p_id_apuracao_parcial bigint, p_consolidar_empresa_cnpj integer)
LANGUAGE plpgsql AS $$
DECLARE
  v_empresa integer := $1;
  t torva_fis.apuracao_icms;
  v_uf text;
BEGIN
  t := pkg_apuracao_icms.trava_apuracao(p_id_apuracao_icms, p_id_apuracao_parcial);
  SELECT e.uf INTO v_uf FROM torva_fis.empresa e WHERE e.codigo_empresa = v_empresa;
  PERFORM pkg_apuracao_icms.inicia_itens();
  IF v_uf = 'MT' THEN
    PERFORM pkg_apuracao_icms.carrega_documentos(v_empresa, p_data_inicio, p_data_fim, p_id_apuracao_icms,
                                                 coalesce(p_id_apuracao_parcial, 0) = 0, p_consolidar_empresa_cnpj, 'FE');
    PERFORM pkg_apuracao_icms.itens_fundo('FE', 'MT', 'D',
                                          (date_trunc('month', p_data_fim) + interval '1 month 4 days')::date, 'FEEF');
  END IF;
  PERFORM pkg_apuracao_icms.grava_itens(t.id_apuracao_icms, 'F');
END
$$;

-- FUNDERSUL of a Mato Grosso do Sul company (from March 2019): one 'U' item with the outputs' contribution,
-- due the date typed on the item it replaces, else the 10th of the next month.
CREATE OR REPLACE PROCEDURE pkg_apuracao_icms.apurar_fundersul(codigo_empresa integer, p_data_inicio date, p_data_fim date,
    p_id_apuracao_icms bigint, p_id_apuracao_parcial bigint, p_consolidar_empresa_cnpj integer)
LANGUAGE plpgsql AS $$
DECLARE
  v_empresa integer := $1;
  t torva_fis.apuracao_icms;
  prm record;
  v_valor numeric;
  v_uf text;
BEGIN
  IF p_data_inicio < DATE '2019-03-01' THEN
    RETURN;
  END IF;
  t := pkg_apuracao_icms.trava_apuracao(p_id_apuracao_icms, p_id_apuracao_parcial);
  PERFORM pkg_apuracao_icms.inicia_itens();
  SELECT e.uf INTO v_uf FROM torva_fis.empresa e WHERE e.codigo_empresa = v_empresa;
  -- the principal's whole month, its partials' days included: a partial has none of its own
  IF v_uf = 'MS' AND coalesce(p_id_apuracao_parcial, 0) = 0 THEN
    PERFORM pkg_apuracao_icms.carrega_documentos(v_empresa, p_data_inicio, p_data_fim, p_id_apuracao_icms,
                                                 false, p_consolidar_empresa_cnpj, 'FU');
    SELECT sum(d.valor_fundersul) INTO v_valor FROM pg_temp.apuracao_documento d WHERE d.lado = 'S';
  END IF;
  IF v_valor > 0 THEN
    prm := pkg_apuracao_icms.parametro_ajuste(v_empresa, 'FU');
    PERFORM pkg_apuracao_icms.confere_historico(prm.id_historico_icms, 'D', 0, 1, 'MS70000002',
                                                'o FUNDERSUL (parâmetro FU)');
    INSERT INTO pg_temp.apuracao_item_novo
    VALUES (NULL, prm.id_historico_icms, 'MS70000002', v_valor,
            (date_trunc('month', p_data_fim) + interval '1 month 9 days')::date);
  END IF;
  PERFORM pkg_apuracao_icms.grava_itens(t.id_apuracao_icms, 'U', true);
END
$$;

-- FUNDEINFRA of Goiás, for a company that pays it by assessment: 'I' items over the company's own
-- outputs, due the given date, else the 20th of the next month.
CREATE OR REPLACE PROCEDURE pkg_apuracao_icms.apurar_fundeinfra(codigo_empresa integer, p_data_inicio date, p_data_fim date,
    p_id_apuracao_icms bigint, p_id_apuracao_parcial bigint, p_data_vencimento date)
LANGUAGE plpgsql AS $$
DECLARE
  v_empresa integer := $1;
  t torva_fis.apuracao_icms;
  v_uf text;
  v_gera boolean;
BEGIN
  t := pkg_apuracao_icms.trava_apuracao(p_id_apuracao_icms, p_id_apuracao_parcial);
  SELECT e.uf INTO v_uf FROM torva_fis.empresa e WHERE e.codigo_empresa = v_empresa;
  SELECT coalesce(pa.gerar_contribuicao_fundeinfra, 0) = 1 AND pa.recolhimento_fundeinfra = 'A' INTO v_gera
    FROM torva_ven.parametros pa WHERE pa.codigo_empresa = v_empresa;
  PERFORM pkg_apuracao_icms.inicia_itens();
  IF v_uf = 'GO' AND coalesce(v_gera, false) THEN
    PERFORM pkg_apuracao_icms.carrega_documentos(v_empresa, p_data_inicio, p_data_fim, p_id_apuracao_icms,
                                                 coalesce(p_id_apuracao_parcial, 0) = 0, 0, 'FI');
    DELETE FROM pg_temp.apuracao_documento d WHERE d.situacao_nfe IN ('C', 'G');
    PERFORM pkg_apuracao_icms.itens_fundo('FI', 'GO', 'T',
      coalesce(p_data_vencimento, pkg_apuracao_icms.calcula_vencimento_fundeinfra(v_empresa, p_data_fim)), 'FUNDEINFRA');
  END IF;
  PERFORM pkg_apuracao_icms.grava_itens(t.id_apuracao_icms, 'I');
END
$$;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pkg_apuracao_icms TO torva_user;
GRANT EXECUTE ON ALL PROCEDURES IN SCHEMA pkg_apuracao_icms TO torva_user;
