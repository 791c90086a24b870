-- Package PKG_APURACAO_ICMS, shared part of the assessment procedures: the locked target of a
-- run, the documents a run reads, the checks of historics and adjustment codes, and the writer
-- that replaces a run's own items in place (same ids on a re-run). The procedures never commit:
-- the caller's one transaction holds a whole step.

-- The header a run writes (T): the partial when one is given, else the principal. The principal's
-- header is locked first, then the partial's, so two runs on one assessment wait for each other
-- and runs on different assessments never do.
CREATE OR REPLACE FUNCTION pkg_apuracao_icms.trava_apuracao(p_id_apuracao_icms bigint, p_id_apuracao_parcial bigint)
RETURNS torva_fis.apuracao_icms
LANGUAGE plpgsql AS $$
DECLARE
  p torva_fis.apuracao_icms;
  t torva_fis.apuracao_icms;
BEGIN
  SELECT * INTO p FROM torva_fis.apuracao_icms WHERE id_apuracao_icms = p_id_apuracao_icms FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Atenção! Apuração % não encontrada.', p_id_apuracao_icms;
  END IF;
  IF EXISTS (SELECT 1 FROM torva_fis.relacionamento_apuracao_icms r WHERE r.id_apuracao_icms_parcial = p.id_apuracao_icms) THEN
    RAISE EXCEPTION 'Atenção! A apuração % é uma apuração parcial: informe a apuração principal.', p.id_apuracao_icms;
  END IF;
  IF p.data_fechamento IS NOT NULL OR p.usuario_fechamento IS NOT NULL THEN
    RAISE EXCEPTION 'Atenção! A apuração % está fechada. Para apurar é necessário reabri-la.', p.id_apuracao_icms;
  END IF;
  IF coalesce(p_id_apuracao_parcial, 0) = 0 THEN
    RETURN p;
  END IF;
  SELECT * INTO t FROM torva_fis.apuracao_icms WHERE id_apuracao_icms = p_id_apuracao_parcial FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Atenção! Apuração parcial % não encontrada.', p_id_apuracao_parcial;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM torva_fis.relacionamento_apuracao_icms r
                  WHERE r.id_apuracao_icms_parcial = t.id_apuracao_icms
                    AND r.id_apuracao_icms_principal = p.id_apuracao_icms) THEN
    RAISE EXCEPTION 'Atenção! A apuração % não é uma apuração parcial da apuração %.', t.id_apuracao_icms, p.id_apuracao_icms;
  END IF;
  IF t.data_fechamento IS NOT NULL OR t.usuario_fechamento IS NOT NULL THEN
    RAISE EXCEPTION 'Atenção! A apuração parcial % está fechada. Para apurar é necessário reabri-la.', t.id_apuracao_icms;
  END IF;
  RETURN t;
END
$$;

-- The same for a run that gets one id (ST, DIFAL): a partial is locked after its principal.
CREATE OR REPLACE FUNCTION pkg_apuracao_icms.trava_apuracao(p_id bigint)
RETURNS torva_fis.apuracao_icms
LANGUAGE plpgsql AS $$
DECLARE
  v_principal bigint;
BEGIN
  SELECT r.id_apuracao_icms_principal INTO v_principal
    FROM torva_fis.relacionamento_apuracao_icms r WHERE r.id_apuracao_icms_parcial = p_id;
  IF v_principal IS NULL THEN
    RETURN pkg_apuracao_icms.trava_apuracao(p_id, 0);
  END IF;
  RETURN pkg_apuracao_icms.trava_apuracao(v_principal, p_id);
END
$$;

-- The companies whose documents a run reads: the registration group (same trimmed CNPJ and state
-- registration) when consolidating, else the company alone.
CREATE OR REPLACE FUNCTION pkg_apuracao_icms.empresas(p_codigo_empresa integer, p_consolidar integer)
RETURNS SETOF integer
LANGUAGE sql STABLE AS $$
  SELECT e.codigo_empresa FROM torva_fis.empresa e, torva_fis.empresa c
   WHERE c.codigo_empresa = p_codigo_empresa
     AND (e.codigo_empresa = c.codigo_empresa
          OR (coalesce(p_consolidar, 0) = 1 AND trim(e.cgc) = trim(c.cgc)
              AND trim(e.inscricao_estadual) = trim(c.inscricao_estadual)))
$$;

-- Whether an adjustment code fits a historic's class as E110 reads it: credits in other credits
-- ('XX02' or a document code of kind 0-2), reversals of credits 'XX01', debits in the balance
-- ('XX00' or a document code of kind 3-5), reversals of debits 'XX03', deductions 'XX04'.
-- Extra-assessment debits and fund historics ('T') take any code.
CREATE OR REPLACE FUNCTION pkg_apuracao_icms.codigo_cabe(p_tipo text, p_estorno integer, p_extra integer, p_codigo text)
RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
    WHEN p_codigo IS NULL OR trim(p_codigo) = '' THEN false
    WHEN p_tipo = 'C' AND coalesce(p_estorno, 0) = 0 THEN
      substr(trim(p_codigo), 3, 2) = '02'
      OR (substr(trim(p_codigo), 3, 1) IN ('0', '1', '2') AND substr(trim(p_codigo), 4, 1) IN ('0', '3', '4', '5', '6', '7', '8'))
    WHEN p_tipo = 'C' THEN substr(trim(p_codigo), 3, 2) = '01'
    WHEN p_tipo = 'D' AND coalesce(p_estorno, 0) = 0 AND coalesce(p_extra, 0) = 1 THEN true
    WHEN p_tipo = 'D' AND coalesce(p_estorno, 0) = 0 THEN
      substr(trim(p_codigo), 3, 2) = '00'
      OR (substr(trim(p_codigo), 3, 1) IN ('3', '4', '5') AND substr(trim(p_codigo), 4, 1) IN ('0', '3', '4', '5', '6', '7', '8'))
    WHEN p_tipo = 'D' THEN substr(trim(p_codigo), 3, 2) = '03'
    WHEN p_tipo = 'E' THEN substr(trim(p_codigo), 3, 2) = '04'
    WHEN p_tipo = 'T' THEN true
    ELSE false
  END
$$;

-- Refuses a historic that is missing, not reported in the returns, of another class than the
-- item needs (p_extra null: either), or whose code does not fit it. p_o_que names the item.
CREATE OR REPLACE FUNCTION pkg_apuracao_icms.confere_historico(p_id_historico bigint, p_tipo text, p_estorno integer,
                                                               p_extra integer, p_codigo text, p_o_que text)
RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  h torva_fis.historico_icms;
BEGIN
  IF p_id_historico IS NULL THEN
    RAISE EXCEPTION 'Atenção! Histórico não informado para %.', p_o_que;
  END IF;
  SELECT * INTO h FROM torva_fis.historico_icms WHERE id_historico_icms = p_id_historico;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Atenção! Histórico % de % não cadastrado.', p_id_historico, p_o_que;
  END IF;
  IF coalesce(h.efd_gia, 0) <> 1 THEN
    RAISE EXCEPTION 'Atenção! O histórico % de % não é informado na EFD/GIA (EFD_GIA deve ser 1).', p_id_historico, p_o_que;
  END IF;
  IF h.tipo IS DISTINCT FROM p_tipo OR coalesce(h.estorno, 0) <> p_estorno
     OR (p_extra IS NOT NULL AND coalesce(h.extra_apuracao, 0) <> p_extra) THEN
    RAISE EXCEPTION 'Atenção! O histórico % de % deve ser do tipo % com estorno %.', p_id_historico, p_o_que, p_tipo,
      p_estorno || CASE WHEN p_extra IS NULL THEN '' ELSE ' e extra-apuração ' || p_extra END;
  END IF;
  IF p_codigo IS NULL OR trim(p_codigo) = '' THEN
    RAISE EXCEPTION 'Atenção! Código de ajuste não informado para %.', p_o_que;
  END IF;
  IF NOT pkg_apuracao_icms.codigo_cabe(h.tipo, coalesce(h.estorno, 0), coalesce(h.extra_apuracao, 0), p_codigo) THEN
    RAISE EXCEPTION 'Atenção! O código de ajuste % de % não corresponde ao histórico % (tipo %, estorno %).',
      trim(p_codigo), p_o_que, p_id_historico, h.tipo, coalesce(h.estorno, 0);
  END IF;
END
$$;

-- The historic and code of a company's automatic adjustment kind; refuses a missing row.
CREATE OR REPLACE FUNCTION pkg_apuracao_icms.parametro_ajuste(p_codigo_empresa integer, p_tipo text,
                                                              OUT id_historico_icms bigint, OUT codigo_ajuste varchar)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  SELECT p.id_historico_icms, p.codigo_ajuste INTO id_historico_icms, codigo_ajuste
    FROM torva_fis.parametro_ajuste_apuracao p
   WHERE p.codigo_empresa = p_codigo_empresa AND p.tipo = p_tipo;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Atenção! Parâmetro de ajuste da apuração "%" não cadastrado para a empresa %.', p_tipo, p_codigo_empresa;
  END IF;
END
$$;

-- The connection's work table of a run: the items it should own when it ends.
CREATE OR REPLACE FUNCTION pkg_apuracao_icms.inicia_itens() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF to_regclass('pg_temp.apuracao_item_novo') IS NULL THEN
    CREATE TEMP TABLE apuracao_item_novo (
      tipo_ajuste varchar(2),
      id_historico_icms bigint,
      codigo_ajuste varchar(10),
      valor numeric(15,2),
      data_vencimento date
    ) ON COMMIT DELETE ROWS;
  END IF;
  DELETE FROM pg_temp.apuracao_item_novo;
END
$$;

-- Replaces the items a run owns in assessment p_id (origin p_origem, automatic, not copies) by
-- the work table's rows, one per (kind, historic, code): an item that stays keeps its id and, with
-- p_mantem_vencimento, the due date typed on it; zero rows are not written.
CREATE OR REPLACE FUNCTION pkg_apuracao_icms.grava_itens(p_id bigint, p_origem text, p_mantem_vencimento boolean DEFAULT false)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  r record;
  v_id bigint;
  v_mantidos bigint[] := '{}';
BEGIN
  FOR r IN
    SELECT n.tipo_ajuste, n.id_historico_icms, trim(n.codigo_ajuste) AS codigo_ajuste, sum(n.valor) AS valor,
           max(n.data_vencimento) AS data_vencimento
      FROM pg_temp.apuracao_item_novo n
     GROUP BY n.tipo_ajuste, n.id_historico_icms, trim(n.codigo_ajuste)
    HAVING sum(n.valor) <> 0
     ORDER BY n.tipo_ajuste NULLS FIRST, n.id_historico_icms, trim(n.codigo_ajuste)
  LOOP
    SELECT i.id_apuracao_icms_item INTO v_id
      FROM torva_fis.apuracao_icms_item i
     WHERE i.id_apuracao_icms = p_id AND i.origem = p_origem AND i.automatico = 1
       AND i.id_apuracao_icms_item_parcial IS NULL
       AND i.tipo_ajuste IS NOT DISTINCT FROM r.tipo_ajuste
       AND i.id_historico_icms = r.id_historico_icms
       AND i.codigo_ajuste IS NOT DISTINCT FROM r.codigo_ajuste
       AND i.id_apuracao_icms_item <> ALL (v_mantidos)
     ORDER BY i.id_apuracao_icms_item LIMIT 1;
    IF v_id IS NULL THEN
      INSERT INTO torva_fis.apuracao_icms_item (id_apuracao_icms, id_historico_icms, valor, origem, codigo_ajuste,
                                                automatico, data_vencimento, tipo_ajuste)
      VALUES (p_id, r.id_historico_icms, r.valor, p_origem, r.codigo_ajuste, 1, r.data_vencimento, r.tipo_ajuste)
      RETURNING id_apuracao_icms_item INTO v_id;
    ELSE
      UPDATE torva_fis.apuracao_icms_item i
         SET valor = r.valor,
             data_vencimento = CASE WHEN p_mantem_vencimento THEN coalesce(i.data_vencimento, r.data_vencimento)
                                    ELSE r.data_vencimento END
       WHERE i.id_apuracao_icms_item = v_id
         AND (i.valor IS DISTINCT FROM r.valor
              OR i.data_vencimento IS DISTINCT FROM CASE WHEN p_mantem_vencimento THEN coalesce(i.data_vencimento, r.data_vencimento)
                                                         ELSE r.data_vencimento END);
    END IF;
    v_mantidos := v_mantidos || v_id;
  END LOOP;
  DELETE FROM torva_fis.apuracao_icms_item i
   WHERE i.id_apuracao_icms = p_id AND i.origem = p_origem AND i.automatico = 1
     AND i.id_apuracao_icms_item_parcial IS NULL
     AND i.id_apuracao_icms_item <> ALL (v_mantidos);
  DELETE FROM pg_temp.apuracao_item_novo;
END
$$;

-- The 20th of the month after the period's end (no shift for weekends or holidays).
CREATE OR REPLACE FUNCTION pkg_apuracao_icms.calcula_vencimento_fundeinfra(p_codigo_empresa integer, p_data_final timestamp)
RETURNS date
LANGUAGE sql IMMUTABLE AS $$
  SELECT (date_trunc('month', p_data_final) + interval '1 month' + interval '19 days')::date
$$;
