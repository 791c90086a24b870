-- Demo data generator: what the Sintegra type-88 records read. The developer of the program in
-- the system settings (check digits valid); the goods categories flagged for 88 01 (inputs, "I")
-- and 88 02 (outputs, "C"), which only the MS company's file reads; the resale purchases
-- flagged for the GRF records, with a GRF code for every material, a code for every carrier
-- and, month by month, a carrier and a transport mode on those purchases.
CREATE FUNCTION demo.sintegra_88() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE torva.config_torva
     SET desenvolvedor_nome = 'Torva Sistemas de Gestão Ltda',
         desenvolvedor_cnpj = torva.formata_cnpj(demo.cnpj('38512604', 1)),
         desenvolvedor_cpf_tecnico = torva.formata_cnpj(demo.cpf('274610935')),
         desenvolvedor_fone = '(67) 3029-8800',
         desenvolvedor_email = 'suporte@torvasistemas.com.br';
  UPDATE torva_mat.categoria_nota_entrada
     SET registro_88 = 1, tipo_registro_88 = 'I'
   WHERE registro_54 = 1;
  UPDATE torva_ven.categoria_pedido
     SET registro_88 = 1, tipo_registro_88 = 'C'
   WHERE registro_54 = 1;
  UPDATE torva_mat.categoria_nota_entrada SET registro_88_grf = 1 WHERE sequencial_categoria_entrada = 2;
END
$$;

-- The carrier of each GRF purchase of the month, by turns; by road (mode 1). The first month
-- also numbers the carriers and gives the materials their GRF codes.
CREATE FUNCTION demo.sintegra_88_mes(p_ini date) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_transportadoras integer;
BEGIN
  UPDATE torva_ven.transportadora t
     SET codigo_transportadora = x.n
    FROM (SELECT ctid, row_number() OVER (ORDER BY cgc, placa_veiculo) AS n FROM torva_ven.transportadora) x
   WHERE t.ctid = x.ctid AND NOT EXISTS (SELECT 1 FROM torva_ven.transportadora c WHERE c.codigo_transportadora IS NOT NULL);
  INSERT INTO torva_fis.produto_sefaz_grf (codigo_material, codigo_produto_grf)
  SELECT m.codigo_material, 'GRF' || lpad(m.codigo_material::text, 8, '0') FROM torva_mat.material m
  ON CONFLICT (codigo_material) DO NOTHING;
  v_transportadoras := (SELECT count(*) FROM torva_ven.transportadora);
  IF v_transportadoras = 0 THEN
    RETURN;
  END IF;
  UPDATE torva_mat.nota_entrada ne
     SET codigo_transportadora = 1 + ne.sequencial_nota_entrada % v_transportadoras,
         codigo_modalidade_transporte = 1
   WHERE ne.sequencial_categoria_entrada = 2
     AND ne.data_livro >= p_ini AND ne.data_livro < (p_ini + interval '1 month')::date;
END
$$;
