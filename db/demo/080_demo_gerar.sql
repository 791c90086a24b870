-- Demo data generator: the entry points the generate script calls.

-- The registers, once per database (a database that has the group already keeps it; the
-- fiscal years of a new period get their accountant rows).
-- The statements work on fresh work tables whose size the planner cannot know; compiling them
-- (JIT) costs more than running them.
CREATE FUNCTION demo.gerar_inicio(p_seed bigint, p_docs integer, p_inicio date, p_fim date) RETURNS void
LANGUAGE plpgsql SET jit = off AS $$
DECLARE
  v_ano integer;
BEGIN
  IF p_docs < 1 THEN
    RAISE EXCEPTION 'A escala deve ser de pelo menos um documento por mês (recebido %).', p_docs;
  END IF;
  IF p_inicio < DATE '2009-01-01' OR p_fim < p_inicio THEN
    RAISE EXCEPTION 'Período inválido: % a % (meses de janeiro de 2009 em diante).', p_inicio, p_fim;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM torva_fis.empresa) THEN
    PERFORM demo.gerar_cadastros(p_seed, p_docs, p_inicio, p_fim);
  ELSIF NOT EXISTS (SELECT 1 FROM demo_estado.participante) THEN
    RAISE EXCEPTION 'O banco já tem empresas que não foram geradas pela demonstração.';
  ELSE
    FOR v_ano IN extract(year FROM p_inicio)::int .. extract(year FROM p_fim)::int LOOP
      INSERT INTO torva_fis.configuracao_exercicio (id_configuracao_exercicio, codigo_empresa, data_inicio, data_final,
        contador_nome, contador_cpf, contador_crc, contador_email, contador_fone, contador_uf, cnpj_escritorio_contabil,
        cep_escritorio_contabil, end_escritorio_contabil, num_escritorio_contabil, compl_escritorio_contabil,
        bairro_escritorio_contabil, fone_escritorio_contabil, fax_escritorio_contabil, email_escritorio_contabil)
      SELECT v_ano * 100 + c.codigo_empresa, c.codigo_empresa, make_date(v_ano, 1, 1), make_date(v_ano, 12, 31),
             c.contador_nome, c.contador_cpf, c.contador_crc, c.contador_email, c.contador_fone, c.contador_uf,
             c.cnpj_escritorio_contabil, c.cep_escritorio_contabil, c.end_escritorio_contabil, c.num_escritorio_contabil,
             c.compl_escritorio_contabil, c.bairro_escritorio_contabil, c.fone_escritorio_contabil,
             c.fax_escritorio_contabil, c.email_escritorio_contabil
      FROM torva_fis.configuracao_exercicio c
      WHERE c.id_configuracao_exercicio = (SELECT min(id_configuracao_exercicio) FROM torva_fis.configuracao_exercicio x
                                            WHERE x.codigo_empresa = c.codigo_empresa)
      ON CONFLICT (id_configuracao_exercicio) DO NOTHING;
    END LOOP;
  END IF;
END
$$;

-- One month: its documents and everything that hangs on them, and its open assessments.
CREATE FUNCTION demo.gerar_mes(p_seed bigint, p_mes date, p_docs integer) RETURNS bigint
LANGUAGE plpgsql SET jit = off AS $$
DECLARE
  v_ini date := date_trunc('month', p_mes)::date;
  v_docs bigint;
BEGIN
  IF EXISTS (SELECT 1 FROM torva_fis.apuracao_icms WHERE data_inicial = v_ini AND tipo = 'P') THEN
    RAISE EXCEPTION 'O mês % já tem apurações; ele não é gerado de novo.', to_char(v_ini, 'MM/YYYY');
  END IF;
  PERFORM demo.mes_documentos(p_seed, v_ini, p_docs);
  PERFORM demo.mes_itens(p_seed, v_ini);
  PERFORM demo.mes_referencias(p_seed, v_ini);
  ANALYZE demo_doc;
  ANALYZE demo_item;
  PERFORM demo.mes_numeracao(p_seed, v_ini);
  PERFORM demo.mes_gravar(p_seed, v_ini);
  PERFORM demo.mes_complementos(p_seed, v_ini);
  PERFORM demo.sintegra_88_mes(v_ini);
  PERFORM demo.mes_estoque(p_seed, v_ini);
  PERFORM demo.mes_bloco_k(p_seed, v_ini);
  PERFORM demo.mes_apuracao(p_seed, v_ini);
  PERFORM demo.mes_dief(p_seed, v_ini);
  -- A product description changes every March (register 0205).
  IF extract(month FROM v_ini) = 3 THEN
    INSERT INTO torva.parametro_log (tabela, campo, chave, valor_anterior, valor_novo, data)
    SELECT 'TORVA_VEN.PRODUTO', 'DESCRICAO', p.codigo_produto, p.descricao || ' - EMBALAGEM ANTIGA', p.descricao,
           v_ini + 9 + time '14:30'
    FROM torva_ven.produto p WHERE p.sequencial_produto = 1001 + extract(year FROM v_ini)::int % 9;
  END IF;
  SELECT count(*) INTO v_docs FROM demo_doc;
  RETURN v_docs;
END
$$;
