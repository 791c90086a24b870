-- Demo data generator: the Sintegra switches of the categories, by the kind of document, as the
-- agreement assigns models to records. Goods invoices and utility bills go to 50, 54 and 75 (item
-- lines; the complement category's lines as complements), those subject to IPI to 51, and to 53
-- (only their items with an ST base are written); freight documents to 70 and 71; telecom and
-- communication bills to 76 and 77 (model 22 as telecom); exports to 85 and 86. The switches the
-- kinds do not set (61, 74, 88) stay as the registers left them.
CREATE FUNCTION demo.categorias_sintegra() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_tabela text;
  v_chave text;
  v_lado integer;
BEGIN
  CREATE TEMP TABLE demo_sintegra AS
  SELECT t.tipo_documento, t.categoria,
         max((t.modelo IN ('01', '1B', '04', '55', '06', '28', '29', '66'))::int) AS mercadoria,
         max((t.modelo IN ('07', '08', '8B', '09', '10', '11', '26', '27', '57', '67'))::int) AS frete,
         max((t.modelo IN ('21', '22'))::int) AS comunicacao,
         CASE WHEN bool_or(t.modelo = '22') THEN '1' END AS tipo_comunicacao,
         max((t.tipo IN ('EXPORTACAO', 'COMPRA_EXP'))::int) AS exportacao
  FROM demo.tipo_doc t
  GROUP BY t.tipo_documento, t.categoria;

  -- Both category tables have the same switches; inputs are never complements in the demo.
  FOR v_tabela, v_chave, v_lado IN
    VALUES ('torva_mat.categoria_nota_entrada', 'sequencial_categoria_entrada', 0),
           ('torva_ven.categoria_pedido', 'sequencial_categoria_pedido', 1)
  LOOP
    EXECUTE format($u$
      UPDATE %s c
         SET registro_50 = s.mercadoria, registro_51 = s.mercadoria * coalesce(c.incide_ipi, 0),
             registro_53 = s.mercadoria, registro_54 = s.mercadoria,
             tipo_registro_54 = CASE WHEN s.mercadoria = 0 THEN 'P' WHEN c.nota_complemento = 1 THEN 'C' ELSE 'I' END,
             registro_75 = s.mercadoria, tipo_registro_75 = CASE WHEN s.mercadoria = 1 THEN 'I' END,
             registro_70 = s.frete, registro_71 = s.frete,
             registro_76 = s.comunicacao, registro_77 = s.comunicacao,
             tipo_registro_76 = s.tipo_comunicacao, tipo_registro_77 = s.tipo_comunicacao,
             registro_85 = s.exportacao, registro_86 = s.exportacao
        FROM demo_sintegra s
       WHERE s.tipo_documento = %s AND c.%I = s.categoria$u$, v_tabela, v_lado, v_chave);
  END LOOP;
  DROP TABLE demo_sintegra;
END
$$;
