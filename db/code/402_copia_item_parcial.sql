-- Copies of a partial assessment's items in its principal. Every item of a partial has exactly
-- one copy in the principal (ID_APURACAO_ICMS_ITEM_PARCIAL = the original's id) with the same
-- values, additional information, documents and reimbursements, kept equal after every change of
-- the original or of what hangs on it, hand edits included. The principal's summary leaves the
-- copies out; the files read them as the principal's items. A copy goes with its original
-- (foreign key), its children with it.

CREATE OR REPLACE FUNCTION torva_fis.sincroniza_copia_item(p_id bigint) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  o torva_fis.apuracao_icms_item;
  v_principal bigint;
  v_copia bigint;
  d record;
  v_doc bigint;
BEGIN
  SELECT * INTO o FROM torva_fis.apuracao_icms_item WHERE id_apuracao_icms_item = p_id;
  IF NOT FOUND OR o.id_apuracao_icms_item_parcial IS NOT NULL THEN
    RETURN;
  END IF;
  SELECT r.id_apuracao_icms_principal INTO v_principal
    FROM torva_fis.relacionamento_apuracao_icms r WHERE r.id_apuracao_icms_parcial = o.id_apuracao_icms;
  IF v_principal IS NULL THEN
    RETURN;
  END IF;

  SELECT c.id_apuracao_icms_item INTO v_copia FROM torva_fis.apuracao_icms_item c
   WHERE c.id_apuracao_icms_item_parcial = p_id ORDER BY c.id_apuracao_icms_item LIMIT 1;
  IF v_copia IS NULL THEN
    INSERT INTO torva_fis.apuracao_icms_item (id_apuracao_icms, id_historico_icms, valor, observacao, origem, codigo_ajuste,
                                              automatico, id_apuracao_icms_item_parcial, data_vencimento, tipo_ajuste)
    VALUES (v_principal, o.id_historico_icms, o.valor, o.observacao, o.origem, o.codigo_ajuste, o.automatico, p_id,
            o.data_vencimento, o.tipo_ajuste)
    RETURNING id_apuracao_icms_item INTO v_copia;
  ELSE
    DELETE FROM torva_fis.apuracao_icms_item c WHERE c.id_apuracao_icms_item_parcial = p_id AND c.id_apuracao_icms_item <> v_copia;
    UPDATE torva_fis.apuracao_icms_item c
       SET id_apuracao_icms = v_principal, id_historico_icms = o.id_historico_icms, valor = o.valor,
           observacao = o.observacao, origem = o.origem, codigo_ajuste = o.codigo_ajuste, automatico = o.automatico,
           data_vencimento = o.data_vencimento, tipo_ajuste = o.tipo_ajuste
     WHERE c.id_apuracao_icms_item = v_copia
       AND (c.id_apuracao_icms, c.id_historico_icms, c.valor, c.observacao, c.origem, c.codigo_ajuste, c.automatico,
            c.data_vencimento, c.tipo_ajuste)
           IS DISTINCT FROM (v_principal, o.id_historico_icms, o.valor, o.observacao, o.origem, o.codigo_ajuste,
                             o.automatico, o.data_vencimento, o.tipo_ajuste);
  END IF;

  -- What hangs on the item: rebuilt on the copy when it differs from the original's.
  IF EXISTS (SELECT documento_arrecadacao, numero_processo, origem_processo, descricao, descricao_complementar
               FROM torva_fis.historico_icms_inf_adicionais WHERE id_apuracao_icms_item = p_id
             EXCEPT ALL
             SELECT documento_arrecadacao, numero_processo, origem_processo, descricao, descricao_complementar
               FROM torva_fis.historico_icms_inf_adicionais WHERE id_apuracao_icms_item = v_copia)
     OR (SELECT count(*) FROM torva_fis.historico_icms_inf_adicionais WHERE id_apuracao_icms_item = p_id)
        <> (SELECT count(*) FROM torva_fis.historico_icms_inf_adicionais WHERE id_apuracao_icms_item = v_copia) THEN
    DELETE FROM torva_fis.historico_icms_inf_adicionais WHERE id_apuracao_icms_item = v_copia;
    INSERT INTO torva_fis.historico_icms_inf_adicionais (id_apuracao_icms_item, documento_arrecadacao, numero_processo,
                                                         origem_processo, descricao, descricao_complementar)
    SELECT v_copia, documento_arrecadacao, numero_processo, origem_processo, descricao, descricao_complementar
      FROM torva_fis.historico_icms_inf_adicionais WHERE id_apuracao_icms_item = p_id ORDER BY id_hist_icms_adicionais;
  END IF;

  IF EXISTS (SELECT tipo_tabela, ie, nota_fiscal, data_inicial, data_final, valor, codigo_autorizacao
               FROM torva_fis.ressarcimento WHERE id_apuracao_icms_item = p_id
             EXCEPT ALL
             SELECT tipo_tabela, ie, nota_fiscal, data_inicial, data_final, valor, codigo_autorizacao
               FROM torva_fis.ressarcimento WHERE id_apuracao_icms_item = v_copia)
     OR (SELECT count(*) FROM torva_fis.ressarcimento WHERE id_apuracao_icms_item = p_id)
        <> (SELECT count(*) FROM torva_fis.ressarcimento WHERE id_apuracao_icms_item = v_copia) THEN
    DELETE FROM torva_fis.ressarcimento WHERE id_apuracao_icms_item = v_copia;
    INSERT INTO torva_fis.ressarcimento (id_apuracao_icms_item, tipo_tabela, ie, nota_fiscal, data_inicial, data_final, valor,
                                         codigo_autorizacao)
    SELECT v_copia, tipo_tabela, ie, nota_fiscal, data_inicial, data_final, valor, codigo_autorizacao
      FROM torva_fis.ressarcimento WHERE id_apuracao_icms_item = p_id ORDER BY id_ressarcimento;
  END IF;

  IF EXISTS (SELECT h.tipo, h.numero_documento, h.id_entidade_emitente, h.serie, h.subserie, h.modelo, h.emissao, h.chave_acesso,
                    i.codigo_material, i.valor_ajuste
               FROM torva_fis.historico_icms_doc h LEFT JOIN torva_fis.historico_icms_doc_itens i USING (id_historico_icms_doc)
              WHERE h.id_apuracao_icms_item = p_id
             EXCEPT ALL
             SELECT h.tipo, h.numero_documento, h.id_entidade_emitente, h.serie, h.subserie, h.modelo, h.emissao, h.chave_acesso,
                    i.codigo_material, i.valor_ajuste
               FROM torva_fis.historico_icms_doc h LEFT JOIN torva_fis.historico_icms_doc_itens i USING (id_historico_icms_doc)
              WHERE h.id_apuracao_icms_item = v_copia)
     OR (SELECT count(*) FROM torva_fis.historico_icms_doc h LEFT JOIN torva_fis.historico_icms_doc_itens i USING (id_historico_icms_doc)
          WHERE h.id_apuracao_icms_item = p_id)
        <> (SELECT count(*) FROM torva_fis.historico_icms_doc h LEFT JOIN torva_fis.historico_icms_doc_itens i USING (id_historico_icms_doc)
             WHERE h.id_apuracao_icms_item = v_copia) THEN
    DELETE FROM torva_fis.historico_icms_doc WHERE id_apuracao_icms_item = v_copia;
    FOR d IN SELECT * FROM torva_fis.historico_icms_doc WHERE id_apuracao_icms_item = p_id ORDER BY id_historico_icms_doc LOOP
      INSERT INTO torva_fis.historico_icms_doc (id_apuracao_icms_item, tipo, numero_documento, id_entidade_emitente, serie,
                                                subserie, modelo, emissao, chave_acesso)
      VALUES (v_copia, d.tipo, d.numero_documento, d.id_entidade_emitente, d.serie, d.subserie, d.modelo, d.emissao, d.chave_acesso)
      RETURNING id_historico_icms_doc INTO v_doc;
      INSERT INTO torva_fis.historico_icms_doc_itens (id_historico_icms_doc, codigo_material, valor_ajuste)
      SELECT v_doc, i.codigo_material, i.valor_ajuste FROM torva_fis.historico_icms_doc_itens i
       WHERE i.id_historico_icms_doc = d.id_historico_icms_doc ORDER BY i.id_doc_item;
    END LOOP;
  END IF;
END
$$;

CREATE OR REPLACE FUNCTION torva_fis.trg_copia_item_parcial() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_item bigint;
BEGIN
  IF TG_TABLE_NAME = 'apuracao_icms_item' THEN
    v_item := NEW.id_apuracao_icms_item;
  ELSIF TG_TABLE_NAME = 'historico_icms_doc_itens' THEN
    SELECT h.id_apuracao_icms_item INTO v_item FROM torva_fis.historico_icms_doc h
     WHERE h.id_historico_icms_doc = CASE WHEN TG_OP = 'DELETE' THEN OLD.id_historico_icms_doc ELSE NEW.id_historico_icms_doc END;
  ELSIF TG_OP = 'DELETE' THEN
    v_item := OLD.id_apuracao_icms_item;
  ELSE
    v_item := NEW.id_apuracao_icms_item;
    IF TG_OP = 'UPDATE' AND OLD.id_apuracao_icms_item IS DISTINCT FROM NEW.id_apuracao_icms_item THEN
      PERFORM torva_fis.sincroniza_copia_item(OLD.id_apuracao_icms_item);
    END IF;
  END IF;
  IF v_item IS NOT NULL THEN
    PERFORM torva_fis.sincroniza_copia_item(v_item);
  END IF;
  RETURN NULL;
END
$$;

-- A link made after the partial's items exist copies them all.
CREATE OR REPLACE FUNCTION torva_fis.trg_copia_itens_vinculo() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_item bigint;
BEGIN
  FOR v_item IN SELECT i.id_apuracao_icms_item FROM torva_fis.apuracao_icms_item i
                 WHERE i.id_apuracao_icms = NEW.id_apuracao_icms_parcial AND i.id_apuracao_icms_item_parcial IS NULL LOOP
    PERFORM torva_fis.sincroniza_copia_item(v_item);
  END LOOP;
  RETURN NULL;
END
$$;

CREATE TRIGGER apuracao_icms_item_copia AFTER INSERT OR UPDATE ON torva_fis.apuracao_icms_item
  FOR EACH ROW WHEN (NEW.id_apuracao_icms_item_parcial IS NULL) EXECUTE FUNCTION torva_fis.trg_copia_item_parcial();
CREATE TRIGGER historico_icms_inf_adicionais_copia AFTER INSERT OR UPDATE OR DELETE ON torva_fis.historico_icms_inf_adicionais
  FOR EACH ROW EXECUTE FUNCTION torva_fis.trg_copia_item_parcial();
CREATE TRIGGER ressarcimento_copia AFTER INSERT OR UPDATE OR DELETE ON torva_fis.ressarcimento
  FOR EACH ROW EXECUTE FUNCTION torva_fis.trg_copia_item_parcial();
CREATE TRIGGER historico_icms_doc_copia AFTER INSERT OR UPDATE OR DELETE ON torva_fis.historico_icms_doc
  FOR EACH ROW EXECUTE FUNCTION torva_fis.trg_copia_item_parcial();
CREATE TRIGGER historico_icms_doc_itens_copia AFTER INSERT OR UPDATE OR DELETE ON torva_fis.historico_icms_doc_itens
  FOR EACH ROW EXECUTE FUNCTION torva_fis.trg_copia_item_parcial();
CREATE TRIGGER relacionamento_apuracao_icms_copia AFTER INSERT OR UPDATE OF id_apuracao_icms_principal
  ON torva_fis.relacionamento_apuracao_icms
  FOR EACH ROW EXECUTE FUNCTION torva_fis.trg_copia_itens_vinculo();
