-- The entry date of an input item's document (its entry date, else its issue date) kept on the
-- item, so that a material's latest entries up to a date are read through one index
-- (torva_mat.f_valor_ultima_entrada, block H's last-entry value) instead of every entry of the
-- material ever made, sorted by a date that lives on the document. Kept by the triggers below:
-- the item takes its document's date when it is written, the document's items follow a change of
-- its dates or of its key.
ALTER TABLE torva_mat.item_entrada ADD COLUMN IF NOT EXISTS data_entrada_nota date;  -- document's entry date, else issue date

CREATE OR REPLACE FUNCTION torva_mat.item_entrada_data_nota() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  NEW.data_entrada_nota := (SELECT coalesce(n.data_entrada, n.data_emissao) FROM torva_mat.nota_entrada n
                            WHERE n.sequencial_nota_entrada = NEW.sequencial_nota_entrada);
  RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS item_entrada_data_nota ON torva_mat.item_entrada;
CREATE TRIGGER item_entrada_data_nota BEFORE INSERT OR UPDATE ON torva_mat.item_entrada
  FOR EACH ROW EXECUTE FUNCTION torva_mat.item_entrada_data_nota();

-- A document written after its items, or whose dates or key change, passes its date on to them;
-- the items of a key that no longer has a document lose theirs (they have no entry date).
CREATE OR REPLACE FUNCTION torva_mat.nota_entrada_data_itens() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') AND (TG_OP = 'DELETE' OR OLD.sequencial_nota_entrada IS DISTINCT FROM NEW.sequencial_nota_entrada) THEN
    UPDATE torva_mat.item_entrada i SET data_entrada_nota = NULL
    WHERE i.sequencial_nota_entrada = OLD.sequencial_nota_entrada AND i.data_entrada_nota IS NOT NULL;
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') THEN
    UPDATE torva_mat.item_entrada i SET data_entrada_nota = coalesce(NEW.data_entrada, NEW.data_emissao)
    WHERE i.sequencial_nota_entrada = NEW.sequencial_nota_entrada
      AND i.data_entrada_nota IS DISTINCT FROM coalesce(NEW.data_entrada, NEW.data_emissao);
  END IF;
  RETURN NULL;
END
$$;

DROP TRIGGER IF EXISTS nota_entrada_data_itens ON torva_mat.nota_entrada;
CREATE TRIGGER nota_entrada_data_itens
  AFTER INSERT OR DELETE OR UPDATE OF sequencial_nota_entrada, data_entrada, data_emissao ON torva_mat.nota_entrada
  FOR EACH ROW EXECUTE FUNCTION torva_mat.nota_entrada_data_itens();

-- Items written before the column existed.
UPDATE torva_mat.item_entrada i SET data_entrada_nota = coalesce(n.data_entrada, n.data_emissao)
FROM torva_mat.nota_entrada n
WHERE n.sequencial_nota_entrada = i.sequencial_nota_entrada
  AND i.data_entrada_nota IS DISTINCT FROM coalesce(n.data_entrada, n.data_emissao);

-- A material's entries from the latest back, in the order the last-entry value takes them.
CREATE INDEX IF NOT EXISTS item_entrada_material_data
  ON torva_mat.item_entrada (codigo_material, data_entrada_nota, sequencial_item_entrada);
