-- Rights on an assessment reach every row written for it (the check is torva.protege_tabela's).
-- The header keeps the check of its own inserts, updates and deletes. In the tables that hang on it (items; IPI,
-- ST and DIFAL rows and their items; the documents, additional information and reimbursements
-- of items; the partial links; the DIEF annex; the document adjustments written at closing) any
-- write changes the assessment and needs the right to change it, whoever writes: a window, plain
-- SQL or a stored routine. Rows that go because their assessment was deleted follow the delete
-- right checked on the assessment.

-- The tables that hang on an assessment, directly or through another such table, by their
-- foreign keys. The payables of a partial are the financial module's own rows, written under its
-- rights, and stay out.
CREATE OR REPLACE FUNCTION torva.tabelas_da_apuracao() RETURNS SETOF regclass
LANGUAGE sql STABLE AS $$
  WITH RECURSIVE filha(tabela) AS (
    SELECT c.conrelid FROM pg_constraint c
    WHERE c.contype = 'f' AND c.confrelid = 'torva_fis.apuracao_icms'::regclass
      AND c.conrelid <> c.confrelid
    UNION
    SELECT c.conrelid FROM pg_constraint c JOIN filha f ON c.confrelid = f.tabela
    WHERE c.contype = 'f' AND c.conrelid <> c.confrelid
  )
  SELECT f.tabela::regclass FROM filha f JOIN pg_class t ON t.oid = f.tabela
  JOIN pg_namespace s ON s.oid = t.relnamespace
  WHERE f.tabela <> 'torva_fis.apuracao_icms'::regclass AND s.nspname <> 'torva_fin'
$$;

-- Guards the header and every table that hangs on it; files that add such tables call it again.
CREATE OR REPLACE PROCEDURE torva.protege_apuracao()
LANGUAGE plpgsql AS $$
DECLARE
  t regclass;
BEGIN
  CALL torva.protege_tabela('torva_fis.apuracao_icms');
  FOR t IN SELECT * FROM torva.tabelas_da_apuracao() LOOP
    CALL torva.protege_tabela(t, true);
  END LOOP;
END
$$;

CALL torva.protege_apuracao();

-- Every schema file has run by now: keep the private work tables they made closed.
CALL torva.fecha_tabelas_sessao();
