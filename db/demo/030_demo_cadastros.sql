-- Demo data generator: the registers of the suite. demo.gerar_cadastros writes the
-- reference tables, the company group with its accountant and configuration, the catalogue of
-- units, materials, products and prices, the ledger accounts and cost objects, the points of
-- sale, and a pool of participants whose size follows the month's volume.

-- The participants the documents pick from: role, state and their position among the
-- participants of the same role (and of the same role and state).
CREATE TABLE IF NOT EXISTS demo_estado.participante (
  id_entidade bigint PRIMARY KEY,
  papel text,
  uf varchar(2),
  tipo_entidade varchar(1),
  ordem integer,
  ordem_uf integer
);
CREATE TABLE IF NOT EXISTS demo_estado.participante_n (
  papel text,
  uf varchar(2),          -- '' for every state
  n integer,
  PRIMARY KEY (papel, uf)
);
CREATE INDEX IF NOT EXISTS participante_papel ON demo_estado.participante (papel, ordem);
CREATE INDEX IF NOT EXISTS participante_papel_uf ON demo_estado.participante (papel, uf, ordem_uf);

-- Words the names are made of.
CREATE FUNCTION demo.palavra(p_lista text[], p_k bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT p_lista[1 + (abs(p_k) % array_length(p_lista, 1))::int]
$$;

CREATE FUNCTION demo.gerar_cadastros(p_seed bigint, p_docs integer, p_inicio date, p_fim date)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_pool integer := greatest(300, least(6000, p_docs / 20));
  sobrenomes text[] := ARRAY['Silva', 'Santos', 'Oliveira', 'Souza', 'Lima', 'Pereira', 'Costa', 'Ferreira',
    'Almeida', 'Ribeiro', 'Carvalho', 'Gomes', 'Martins', 'Rocha', 'Barbosa', 'Mendes', 'Nunes', 'Moreira',
    'Cardoso', 'Teixeira', 'Correia', 'Pinto', 'Monteiro', 'Vieira', 'Batista', 'Araújo', 'Freitas', 'Dias',
    'Castro', 'Campos', 'Fonseca', 'Azevedo', 'Machado', 'Lopes', 'Brandão', 'Cunha'];
  nomes text[] := ARRAY['José', 'Maria', 'João', 'Ana', 'Antônio', 'Francisca', 'Carlos', 'Adriana', 'Paulo',
    'Juliana', 'Pedro', 'Márcia', 'Lucas', 'Fernanda', 'Luiz', 'Patrícia', 'Marcos', 'Aline', 'Luís', 'Sandra',
    'Gabriel', 'Camila', 'Rafael', 'Amanda', 'Daniel', 'Bruna', 'Marcelo', 'Jéssica', 'Bruno', 'Letícia'];
  complementos text[] := ARRAY['Irmãos', 'e Filhos', '& Cia', 'do Brasil', 'Central', 'União', 'Real',
    'Progresso', 'Estrela', 'Aliança', 'Horizonte', 'Pioneira', 'Continental', 'Bandeirante'];
  ruas text[] := ARRAY['Rua das Flores', 'Avenida Brasil', 'Rua XV de Novembro', 'Avenida Getúlio Vargas',
    'Rua Sete de Setembro', 'Rua Tiradentes', 'Avenida Independência', 'Rua São José', 'Rua da Indústria',
    'Avenida dos Bandeirantes', 'Rua Rui Barbosa', 'Rua Duque de Caxias', 'Avenida Santos Dumont',
    'Rua Marechal Deodoro', 'Rodovia BR-163 km', 'Rua do Comércio'];
  bairros text[] := ARRAY['Centro', 'Jardim América', 'Vila Nova', 'Distrito Industrial', 'Santa Cruz',
    'São Cristóvão', 'Boa Vista', 'Jardim Paulista', 'Industrial', 'Vila Operária', 'Parque Industrial'];
  v_ano integer;
  v_sql text;
  v_tabela text;
BEGIN
  -- Reference tables -------------------------------------------------------------------------
  INSERT INTO torva.config_torva (ativa_log_auditoria, validar_inscricao_estadual, numero_pagina_livro_entrada,
                                  pagina_inicial_livro_entrada, permite_alt_periodo_apuracao, inicio_vigencia_codigo_cest)
  VALUES (0, 1, 0, 1, 0, DATE '2016-01-01');

  INSERT INTO torva_mat.estado (uf, codigo_uf_gia, codigo_regiao_uf)
  -- 'DE' marks the states the group's state returns count as "inside the state".
  SELECT uf, codigo_gia, CASE WHEN uf IN ('MS', 'MT', 'BA') THEN 'DE' ELSE 'FE' END FROM demo.estado;

  INSERT INTO torva_fis.pais (id_pais, codigo_siscomex, codigo_bacen, codigo_pais) VALUES
    (1, '105', '1058', '1058'), (2, '249', '2496', '2496'), (3, '063', '0639', '0639'),
    (4, '160', '1600', '1600'), (5, '023', '0230', '0230'), (6, '573', '5738', '5738'),
    (7, '158', '1589', '1589'), (8, '399', '3999', '3999'), (9, '586', '5860', '5860');

  INSERT INTO torva_fin.cidade (id_cidade, codigo, codigo_gia, codigo_municipio_ibge, uf, descricao)
  SELECT id_cidade, id_cidade, 100 + id_cidade * 7, ibge, uf, descricao FROM demo.cidade;

  -- A hundred postal codes per city.
  INSERT INTO torva_fin.cep (cep, codigo_cidade)
  SELECT c.cep5 || '-' || lpad((k * 10)::text, 3, '0'), c.id_cidade
  FROM demo.cidade c, generate_series(0, 99) k;

  INSERT INTO torva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao, eletronico, registro_efd) VALUES
    (1, '01', 'Nota Fiscal', 0, 'C100'), (2, '1B', 'Nota Fiscal Avulsa', 0, 'C100'),
    (3, '02', 'Nota Fiscal de Venda a Consumidor', 0, 'C400'),
    (4, '2D', 'Cupom Fiscal emitido por ECF', 0, 'C400'), (5, '2E', 'Bilhete de Passagem emitido por ECF', 0, 'C400'),
    (6, '04', 'Nota Fiscal de Produtor', 0, 'C100'),
    (7, '06', 'Nota Fiscal/Conta de Energia Elétrica', 0, 'C500'),
    (8, '07', 'Nota Fiscal de Serviço de Transporte', 0, 'D100'),
    (9, '08', 'Conhecimento de Transporte Rodoviário de Cargas', 0, 'D100'),
    (10, '8B', 'Conhecimento de Transporte de Cargas Avulso', 0, 'D100'),
    (11, '09', 'Conhecimento de Transporte Aquaviário de Cargas', 0, 'D100'),
    (12, '10', 'Conhecimento Aéreo', 0, 'D100'),
    (13, '11', 'Conhecimento de Transporte Ferroviário de Cargas', 0, 'D100'),
    (14, '21', 'Nota Fiscal de Serviço de Comunicação', 0, 'D500'),
    (15, '22', 'Nota Fiscal de Serviço de Telecomunicação', 0, 'D500'),
    (16, '26', 'Conhecimento de Transporte Multimodal de Cargas', 0, 'D100'),
    (17, '27', 'Nota Fiscal de Transporte Ferroviário de Cargas', 0, 'D100'),
    (18, '28', 'Nota Fiscal/Conta de Fornecimento de Gás Canalizado', 0, 'C500'),
    (19, '29', 'Nota Fiscal/Conta de Fornecimento de Água Canalizada', 0, 'C500'),
    (20, '55', 'Nota Fiscal Eletrônica', 1, 'C100'),
    (21, '57', 'Conhecimento de Transporte Eletrônico', 1, 'D100'),
    (22, '59', 'Cupom Fiscal Eletrônico', 1, 'C800'),
    (23, '63', 'Bilhete de Passagem Eletrônico', 1, NULL),
    (24, '65', 'Nota Fiscal de Consumidor Eletrônica', 1, 'C100'),
    (25, '66', 'Nota Fiscal de Energia Elétrica Eletrônica', 1, 'C500'),
    (26, '67', 'Conhecimento de Transporte Eletrônico para Outros Serviços', 1, 'D100');

  INSERT INTO torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd)
  SELECT row_number() OVER (ORDER BY c), c
  FROM unnest(ARRAY['00', '01', '02', '03', '04', '05', '06', '07', '08', '09', '10', '99']) c;

  INSERT INTO torva_fis.genero_item (id_genero_item, codigo)
  SELECT g + 1, lpad(g::text, 2, '0') FROM generate_series(0, 97) g;

  INSERT INTO torva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_ncm)
  SELECT row_number() OVER (ORDER BY ncm), ncm FROM (SELECT DISTINCT ncm FROM demo.material WHERE ncm IS NOT NULL) x;

  INSERT INTO torva_fis.classificacao_item_nfe (id_classificacao_item_nfe, codigo)
  SELECT row_number() OVER (ORDER BY c), c FROM (SELECT DISTINCT classe_nfe c FROM demo.material WHERE classe_nfe IS NOT NULL) x;

  INSERT INTO torva_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES
    ('UN', 'Unidade'), ('KG', 'Quilograma'), ('CX', 'Caixa'), ('LT', 'Litro'), ('M3', 'Metro cúbico'),
    ('KWH', 'Quilowatt-hora'), ('PAR', 'Par'), ('MIL', 'Milheiro'), ('TON', 'Tonelada'), ('SC', 'Saco'),
    ('SV', 'Serviço'), ('PC', 'Peça'), ('FD', 'Fardo'), ('PCT', 'Pacote');

  INSERT INTO torva_mat.familia (codigo_familia, imprime_inventario)
  SELECT f, CASE WHEN f IN (10, 11, 12) THEN 0 ELSE 1 END FROM generate_series(1, 12) f;
  INSERT INTO torva_fis.classificacao_material_gia (codigo_empresa, codigo_familia, classificacao) VALUES
    (NULL, 1, 'PA'), (NULL, 2, 'PA'), (NULL, 3, 'PA'), (NULL, 4, 'PA'), (NULL, 5, 'ME'), (NULL, 6, 'ME'),
    (NULL, 7, 'PR'), (NULL, 8, 'PR'), (NULL, 9, 'ME'), (NULL, 10, 'MC'), (NULL, 11, 'BA');

  INSERT INTO torva_mat.natureza_operacao (codigo_natureza_operacao, nome, operacao, operacao_st_dief) VALUES
    (1101, 'Compra para industrialização', 'E', 0), (1102, 'Compra para comercialização', 'E', 0),
    (1201, 'Devolução de venda de produção do estabelecimento', 'E', 0),
    (1202, 'Devolução de venda de mercadoria adquirida ou recebida de terceiros', 'E', 0),
    (1252, 'Compra de energia elétrica por estabelecimento industrial', 'E', 0),
    (1253, 'Compra de energia elétrica por estabelecimento comercial', 'E', 0),
    (1302, 'Aquisição de serviço de comunicação por estabelecimento industrial', 'E', 0),
    (1303, 'Aquisição de serviço de comunicação por estabelecimento comercial', 'E', 0),
    (1352, 'Aquisição de serviço de transporte por estabelecimento industrial', 'E', 0),
    (1353, 'Aquisição de serviço de transporte por estabelecimento comercial', 'E', 0),
    (1401, 'Compra para industrialização em operação com mercadoria sujeita ao regime de substituição tributária', 'E', 1),
    (1403, 'Compra para comercialização em operação com mercadoria sujeita ao regime de substituição tributária', 'E', 1),
    (1407, 'Compra de mercadoria para uso ou consumo cuja mercadoria está sujeita ao regime de substituição tributária', 'E', 1),
    (1501, 'Entrada de mercadoria recebida com fim específico de exportação', 'E', 0),
    (1551, 'Compra de bem para o ativo imobilizado', 'E', 0),
    (1556, 'Compra de material para uso ou consumo', 'E', 0),
    (1653, 'Compra de combustível ou lubrificante por consumidor ou usuário final', 'E', 0),
    (1902, 'Retorno de mercadoria remetida para industrialização por encomenda', 'E', 0),
    (1949, 'Outra entrada de mercadoria ou prestação de serviço não especificada', 'E', 0),
    (2101, 'Compra para industrialização', 'E', 0), (2102, 'Compra para comercialização', 'E', 0),
    (2201, 'Devolução de venda de produção do estabelecimento', 'E', 0),
    (2202, 'Devolução de venda de mercadoria adquirida ou recebida de terceiros', 'E', 0),
    (2252, 'Compra de energia elétrica por estabelecimento industrial', 'E', 0),
    (2253, 'Compra de energia elétrica por estabelecimento comercial', 'E', 0),
    (2302, 'Aquisição de serviço de comunicação por estabelecimento industrial', 'E', 0),
    (2303, 'Aquisição de serviço de comunicação por estabelecimento comercial', 'E', 0),
    (2352, 'Aquisição de serviço de transporte por estabelecimento industrial', 'E', 0),
    (2353, 'Aquisição de serviço de transporte por estabelecimento comercial', 'E', 0),
    (2401, 'Compra para industrialização em operação com mercadoria sujeita ao regime de substituição tributária', 'E', 1),
    (2403, 'Compra para comercialização em operação com mercadoria sujeita ao regime de substituição tributária', 'E', 1),
    (2407, 'Compra de mercadoria para uso ou consumo cuja mercadoria está sujeita ao regime de substituição tributária', 'E', 1),
    (2501, 'Entrada de mercadoria recebida com fim específico de exportação', 'E', 0),
    (2551, 'Compra de bem para o ativo imobilizado', 'E', 0),
    (2556, 'Compra de material para uso ou consumo', 'E', 0),
    (2653, 'Compra de combustível ou lubrificante por consumidor ou usuário final', 'E', 0),
    (2902, 'Retorno de mercadoria remetida para industrialização por encomenda', 'E', 0),
    (2949, 'Outra entrada de mercadoria ou prestação de serviço não especificada', 'E', 0),
    (3101, 'Compra para industrialização', 'E', 0), (3102, 'Compra para comercialização', 'E', 0),
    (3551, 'Compra de bem para o ativo imobilizado', 'E', 0),
    (5101, 'Venda de produção do estabelecimento', 'S', 0),
    (5102, 'Venda de mercadoria adquirida ou recebida de terceiros', 'S', 0),
    (5201, 'Devolução de compra para industrialização', 'S', 0),
    (5202, 'Devolução de compra para comercialização', 'S', 0),
    (5352, 'Prestação de serviço de transporte a estabelecimento industrial', 'S', 0),
    (5353, 'Prestação de serviço de transporte a estabelecimento comercial', 'S', 0),
    (5401, 'Venda de produção do estabelecimento em operação com produto sujeito ao regime de substituição tributária, na condição de contribuinte substituto', 'S', 1),
    (5403, 'Venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de substituição tributária, na condição de contribuinte substituto', 'S', 1),
    (5405, 'Venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de substituição tributária, na condição de contribuinte substituído', 'S', 2),
    (5901, 'Remessa para industrialização por encomenda', 'S', 0),
    (5929, 'Lançamento efetuado em decorrência de emissão de documento fiscal relativo a operação ou prestação também registrada em equipamento Emissor de Cupom Fiscal - ECF', 'S', 0),
    (5949, 'Outra saída de mercadoria ou prestação de serviço não especificado', 'S', 0),
    (6101, 'Venda de produção do estabelecimento', 'S', 0),
    (6102, 'Venda de mercadoria adquirida ou recebida de terceiros', 'S', 0),
    (6107, 'Venda de produção do estabelecimento, destinada a não contribuinte', 'S', 0),
    (6108, 'Venda de mercadoria adquirida ou recebida de terceiros, destinada a não contribuinte', 'S', 0),
    (6201, 'Devolução de compra para industrialização', 'S', 0),
    (6202, 'Devolução de compra para comercialização', 'S', 0),
    (6352, 'Prestação de serviço de transporte a estabelecimento industrial', 'S', 0),
    (6353, 'Prestação de serviço de transporte a estabelecimento comercial', 'S', 0),
    (6401, 'Venda de produção do estabelecimento em operação com produto sujeito ao regime de substituição tributária, na condição de contribuinte substituto', 'S', 1),
    (6403, 'Venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de substituição tributária, na condição de contribuinte substituto', 'S', 1),
    (6901, 'Remessa para industrialização por encomenda', 'S', 0),
    (6949, 'Outra saída de mercadoria ou prestação de serviço não especificado', 'S', 0),
    (7101, 'Venda de produção do estabelecimento', 'S', 0),
    (7102, 'Venda de mercadoria adquirida ou recebida de terceiros', 'S', 0);

  INSERT INTO torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia, dief, codigo_subitem, descricao_fundamentacao_legal) VALUES
    (1, 'Outros débitos', 'D', 0, 0, 1, 0, 2.90, 'Regulamento do ICMS, artigo de outros débitos'),
    (2, 'Estorno de crédito de mercadoria com saída isenta', 'C', 1, 0, 1, 0, 3.10, 'Estorno proporcional às saídas isentas'),
    (3, 'Crédito do ativo imobilizado - CIAP', 'C', 0, 0, 1, 0, 7.15, 'Crédito de 1/48 por mês das aquisições para o ativo'),
    (4, 'Estorno de débito de nota fiscal emitida com destaque indevido', 'D', 1, 0, 1, 0, 8.10, 'Estorno de débito'),
    (5, 'Dedução de incentivo à cultura', 'E', 0, 0, 1, 0, 14.10, 'Incentivo fiscal à cultura'),
    (6, 'Crédito presumido', 'C', 0, 0, 1, 0, 7.20, 'Crédito presumido concedido pela legislação estadual'),
    (7, 'Devolução de mercadoria - ajuste do débito', 'D', 0, 0, 1, 0, 2.95, 'Ajuste das devoluções de saída'),
    (8, 'FUNDERSUL - contribuição', 'D', 0, 1, 1, 0, 2.99, 'Recolhimento da contribuição destinada ao FUNDERSUL'),
    (9, 'FEEF - Fundo Estadual de Equilíbrio Fiscal', 'D', 0, 1, 1, 0, 2.98, 'Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - FEEF/MT'),
    (10, 'Diferencial de alíquota - uso e consumo e ativo', 'D', 0, 1, 1, 0, 2.20, 'Diferencial de alíquota nas entradas interestaduais'),
    (11, 'Outros créditos', 'C', 0, 0, 1, 1, 7.90, 'Outros créditos'),
    (12, 'Ressarcimento de ICMS retido por substituição tributária', 'C', 0, 0, 1, 0, 7.25, 'Ressarcimento do imposto retido'),
    (13, 'Estorno do crédito presumido de vendas devolvidas', 'C', 1, 0, 1, 0, 3.20, 'Estorno do crédito presumido na devolução da venda');

  INSERT INTO torva_fis.historico_ipi (id_historico_ipi, descricao, tipo, estorno, codigo_subitem, descricao_fundamentacao_legal) VALUES
    (1, 'Outros débitos de IPI', 'D', 0, 1.10, 'Regulamento do IPI'),
    (2, 'Outros créditos de IPI', 'C', 0, 1.20, 'Regulamento do IPI'),
    (3, 'Estorno de crédito de IPI', 'D', 1, 1.30, 'Regulamento do IPI'),
    (4, 'Estorno de débito de IPI', 'C', 1, 1.40, 'Regulamento do IPI');

  INSERT INTO torva_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms, codigo_obrigacao, descricao) VALUES
    (1, '000', 'ICMS a recolher'),
    (2, '001', 'ICMS da substituição tributária pelas entradas'),
    (3, '002', 'ICMS da substituição tributária pelas saídas para o Estado'),
    (4, '003', 'Antecipação do diferencial de alíquotas do ICMS'),
    (5, '004', 'Antecipação do ICMS da importação'),
    (6, '005', 'Antecipação tributária'),
    (7, '006', 'ICMS resultante da alíquota adicional dos itens incluídos no Fundo de Combate à Pobreza'),
    (8, '090', 'Outras obrigações do ICMS'),
    (9, '999', 'ICMS da substituição tributária pelas saídas para outro Estado');

  INSERT INTO torva_fis.tipo_totalizador_ecf (id_tipo_totalizador_ecf, codigo_totalizador, descricao, possui_carga_tributaria) VALUES
    (1, '01T1700', 'Tributado a 17,00%', 1), (2, '02T1800', 'Tributado a 18,00%', 1),
    (3, '03T1900', 'Tributado a 19,00%', 1), (4, '04T1200', 'Tributado a 12,00%', 1),
    (5, '05T0700', 'Tributado a 7,00%', 1), (6, 'F1', 'Substituição tributária', 0),
    (7, 'I1', 'Isento', 0), (8, 'N1', 'Não incidência', 0), (9, 'Can-T', 'Cancelamentos de ICMS', 0),
    (10, 'DT', 'Descontos de ICMS', 0);

  -- Categories: input categories 1 to 15, output categories 101 to 112 (demo.tipo_doc). Every
  -- register switch on, then off where the kind of document has nothing for it.
  INSERT INTO torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, id_modelo_documento_efd,
    isenta_valor_contabil, imprime_nota_devolucao, importacao, operacao, sub_operacao, nota_complemento, incide_ipi)
  SELECT t.categoria, CASE WHEN t.tipo = 'ENTRADA_SEM_LIVRO' THEN 0 ELSE 1 END,
         (SELECT id_modelo_documento_efd FROM torva_fis.modelo_documento_efd WHERE codigo = t.modelo),
         0, CASE WHEN t.tipo = 'DEV_VENDA' THEN 1 ELSE 0 END, CASE WHEN t.tipo = 'IMPORTACAO' THEN 1 ELSE 0 END,
         'E', CASE WHEN t.tipo = 'COMPRA_EXP' THEN 'exp' END, 0, CASE WHEN t.tipo = 'COMPRA_IND' THEN 1 ELSE 0 END
  FROM (SELECT DISTINCT ON (categoria) * FROM demo.tipo_doc WHERE tipo_documento = 0 ORDER BY categoria, tipo) t;
  INSERT INTO torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal, id_modelo_documento_efd, nota_complemento,
    isenta_valor_contabil, operacao, sub_operacao, imprime_nota_devolucao, incide_ipi)
  SELECT t.categoria, CASE WHEN t.tipo = 'SEM_LIVRO' THEN 0 ELSE 1 END,
         (SELECT id_modelo_documento_efd FROM torva_fis.modelo_documento_efd WHERE codigo = t.modelo),
         CASE WHEN t.tipo = 'COMPLEMENTO' THEN 1 ELSE 0 END, 0,
         'S', CASE WHEN t.tipo = 'EXPORTACAO' THEN 'exp' END, CASE WHEN t.tipo = 'DEV_COMPRA' THEN 1 ELSE 0 END,
         CASE WHEN t.tipo IN ('VENDA', 'VENDA_PF', 'EXPORTACAO') THEN 1 ELSE 0 END
  FROM (SELECT DISTINCT ON (categoria) * FROM demo.tipo_doc WHERE tipo_documento = 1 ORDER BY categoria, tipo) t;
  SELECT 'UPDATE torva_mat.categoria_nota_entrada SET ' || string_agg(column_name || ' = 1', ', ')
    INTO v_sql FROM information_schema.columns
   WHERE table_schema = 'torva_mat' AND table_name = 'categoria_nota_entrada' AND data_type = 'smallint'
     AND (column_name LIKE 'efd\_registro%' OR column_name ~ '^registro_[0-9]+(st)?$');
  EXECUTE v_sql;
  SELECT 'UPDATE torva_ven.categoria_pedido SET ' || string_agg(column_name || ' = 1', ', ')
    INTO v_sql FROM information_schema.columns
   WHERE table_schema = 'torva_ven' AND table_name = 'categoria_pedido' AND data_type = 'smallint'
     AND (column_name LIKE 'efd\_registro%' OR column_name ~ '^registro_[0-9]+(st)?$');
  EXECUTE v_sql;
  UPDATE torva_mat.categoria_nota_entrada SET efd_registroc120 = importacao, efd_registro1400 = CASE WHEN sequencial_categoria_entrada = 10 THEN 1 ELSE 0 END,
         efd_registro1105 = CASE WHEN sub_operacao = 'exp' THEN 1 ELSE 0 END, registro_88_grf = 0, tipo_registro_54 = 'P';
  UPDATE torva_ven.categoria_pedido SET efd_registroc120 = 0, efd_registro1105 = CASE WHEN sub_operacao = 'exp' THEN 1 ELSE 0 END,
         efd_registro1400 = CASE WHEN sequencial_categoria_pedido IN (109, 110) THEN 1 ELSE 0 END, registro_88_grf = 0, tipo_registro_54 = 'P';
  -- The EFD register families by the kind of document the category issues, so that the layouts
  -- that choose their registers by these switches (002 to 004) put each document in one family:
  -- invoices C100 (models 01, 1B, 04, 55), consumer invoices C300 (02: the one company that issues
  -- them is of profile B, which summarises them by day), fiscal printers C400 (2D), utility bills
  -- C500 (06, 28, 29), transport D100 (07, 08, 57), communication D500 (21, 22). No category issues
  -- invoices for sales already on a fiscal printer's coupon, so none refers coupons (C114).
  FOREACH v_tabela IN ARRAY ARRAY['torva_mat.categoria_nota_entrada', 'torva_ven.categoria_pedido'] LOOP
    EXECUTE format($f$
      UPDATE %s c
         SET efd_registroc100 = CASE WHEN m.codigo IN ('01', '1B', '04', '55') THEN 1 ELSE 0 END,
             efd_registroc300 = CASE WHEN m.codigo = '02' THEN 1 ELSE 0 END,
             efd_registroc350 = 0,
             efd_registroc114 = 0,
             efd_registroc400 = CASE WHEN m.codigo = '2D' THEN 1 ELSE 0 END,
             efd_registroc500 = CASE WHEN m.codigo IN ('06', '28', '29') THEN 1 ELSE 0 END,
             efd_registrod100 = CASE WHEN m.codigo IN ('07', '08', '57') THEN 1 ELSE 0 END,
             efd_registrod500 = CASE WHEN m.codigo IN ('21', '22') THEN 1 ELSE 0 END
        FROM torva_fis.modelo_documento_efd m
       WHERE m.id_modelo_documento_efd = c.id_modelo_documento_efd$f$, v_tabela);
  END LOOP;
  PERFORM demo.categorias_sintegra();
  PERFORM demo.sintegra_88();

  INSERT INTO torva_mat.modalidade_transporte (codigo_modalidade_transporte, utiliza_placa) VALUES
    (0, 1), (1, 1), (2, 1), (9, 0);

  INSERT INTO torva_fis.dief_outras_obrigacoes (id_dief_outras_obrigacoes, codigo, descricao) VALUES
    (1, 1113, 'ICMS normal'), (2, 1120, 'ICMS substituição tributária'), (3, 1150, 'ICMS diferencial de alíquota');
  INSERT INTO torva_fis.parametros_despesas_dief (codigo_despesa_dief) SELECT id FROM torva_fis.v_despesas_dief;
  INSERT INTO torva_fis.parametros_estoque_dief (codigo_estoque_dief) SELECT id FROM torva_fis.v_estoque_dief;

  -- Catalogue: materials, products, conversions, prices -----------------------------------------
  INSERT INTO torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, codigo_familia,
    situacao, aplicacao_direta, custo_mercado, codigo_barra, padrao_codigo_barra, codigo_ex_ipi, codigo_lst,
    aliquota_icms_interno, id_classificacao_item_nfe, id_tipo_item_efd, id_genero_item, id_classificacao_fiscal, peso_liquido)
  SELECT m.codigo_material, m.nome, m.tipo_material, m.unidade, m.familia, 'A',
         CASE WHEN m.tipo_efd = '07' THEN 1 ELSE 0 END,
         round(m.preco * 0.62, 6),
         CASE WHEN m.tipo_material = 'P' THEN demo.ean13('789' || lpad((m.codigo_material * 37 % 1000000000)::text, 9, '0')) END,
         CASE WHEN m.tipo_material = 'P' THEN 'EA' END,
         NULL,
         CASE WHEN m.tipo_material = 'S' AND m.codigo_material = 5007 THEN '16.01' END,
         18,
         ci.id_classificacao_item_nfe,
         ti.id_tipo_item_efd,
         CASE WHEN m.ncm IS NULL THEN 1 ELSE substr(m.ncm, 1, 2)::int + 1 END,
         cf.id_classificacao_fiscal,
         m.peso
  FROM demo.material m
  LEFT JOIN torva_fis.classificacao_item_nfe ci ON ci.codigo = m.classe_nfe
  LEFT JOIN torva_fis.tipo_item_efd ti ON ti.codigo_tipo_efd = m.tipo_efd
  LEFT JOIN torva_fis.classificacao_fiscal cf ON cf.codigo_ncm = m.ncm;

  -- Recipes of the plant's products (technical sheets), read by block K.
  INSERT INTO torva_pcp.ficha_tecnica (id_ficha_tecnica) SELECT codigo_material FROM demo.material WHERE tipo_efd = '04' AND familia IN (1, 2, 4);
  INSERT INTO torva_pcp.ficha_tecnica_item (id_ficha_tecnica, codigo_material, quantidade, tipo, origem, rendimento, sobra_producao)
  SELECT f, mp, q, 'N', 'M', 100, 0
  FROM (VALUES
    (1001, 2001, 0.090), (1001, 2002, 0.030), (1001, 2003, 0.012), (1001, 2004, 0.020), (1001, 2101, 0.004),
    (1002, 2001, 0.160), (1002, 2004, 0.030), (1002, 2005, 0.004), (1002, 2101, 0.005),
    (1003, 2001, 0.520), (1003, 2101, 0.006), (1004, 2001, 1.250), (1004, 2101, 0.008),
    (1005, 2002, 0.280), (1005, 2003, 0.110), (1005, 2101, 0.010), (1005, 2102, 1),
    (1006, 2006, 0.020), (1006, 2002, 0.210), (1006, 2103, 1), (1006, 2102, 1),
    (1007, 2103, 1), (1007, 2102, 1), (1008, 2007, 0.045), (1008, 2104, 1),
    (1009, 2101, 0.012), (1010, 2011, 1.850), (1011, 2011, 0.300), (1012, 2011, 0.250),
    (1016, 2009, 0.480), (1017, 2010, 1.020), (1018, 2008, 0.052)
  ) AS r(f, mp, q)
  WHERE f IN (SELECT id_ficha_tecnica FROM torva_pcp.ficha_tecnica);

  INSERT INTO torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao,
    descricao_faturamento, descricao_exportacao, codigo_barra, codigo_unidade_medida, codigo_unidade_peso,
    tipo_unidade_medida, id_ficha_tecnica, peso_liquido, movimentacao_producao, data_criacao, codigo_cest, id_classificacao_fiscal)
  SELECT m.codigo_material, m.codigo_produto, m.codigo_material, 1, upper(m.nome), m.nome, m.nome,
         mt.codigo_barra, m.unidade, 'KG', 'U', ft.id_ficha_tecnica, m.peso,
         CASE WHEN m.familia = 2 THEN 'P' ELSE 'N' END,
         make_timestamp(2008, 1 + (m.codigo_material % 12)::int, 1 + (m.codigo_material % 27)::int, 8, 0, 0),
         m.cest, cf.id_classificacao_fiscal
  FROM demo.material m
  JOIN torva_mat.material mt ON mt.codigo_material = m.codigo_material
  LEFT JOIN torva_pcp.ficha_tecnica ft ON ft.id_ficha_tecnica = m.codigo_material
  LEFT JOIN torva_fis.classificacao_fiscal cf ON cf.codigo_ncm = m.ncm
  WHERE m.tipo_material = 'P';

  INSERT INTO torva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao)
  SELECT codigo_material, unidade, fator FROM demo.conversao;

  INSERT INTO torva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, cancelado) VALUES
    (1, 1, 'Tabela de preços de venda', 0), (2, 2, 'Tabela de preços de atacado', 0),
    (3, 3, 'Tabela de custo de estoque', 0), (4, 9, 'Tabela promocional encerrada', 1);
  INSERT INTO torva_ven.item_tabela_preco (sequencial_tabela_preco, sequencial_produto, data_vigencia, preco)
  SELECT t, p.sequencial_produto, make_date(a, 1, 1),
         round(m.preco * (CASE t WHEN 1 THEN 1 WHEN 2 THEN 0.92 WHEN 3 THEN 0.62 ELSE 0.85 END)
               * power(1.045, a - extract(year FROM p_inicio)::int)::numeric, 6)
  FROM torva_ven.produto p JOIN demo.material m ON m.codigo_material = p.codigo_material,
       generate_series(1, 4) t,
       generate_series(extract(year FROM p_inicio)::int - 1, extract(year FROM p_fim)::int) a;

  -- Cost objects and ledger accounts ----------------------------------------------------------
  INSERT INTO torva_ger.objeto_custo (codigo_objeto_custo, descricao, data_criacao, ativo) VALUES
    (1, 'Administração', TIMESTAMP '2008-01-02 08:00:00', 1), (2, 'Produção - linha 1', TIMESTAMP '2008-01-02 08:00:00', 1),
    (3, 'Produção - linha 2', TIMESTAMP '2008-01-02 08:00:00', 1), (4, 'Logística e expedição', TIMESTAMP '2008-01-02 08:00:00', 1),
    (5, 'Comercial', TIMESTAMP '2008-01-02 08:00:00', 1), (6, 'Manutenção', TIMESTAMP '2008-01-02 08:00:00', 1),
    (7, 'Projeto encerrado', TIMESTAMP '2008-01-02 08:00:00', 0);

  -- One chart per company; CLASSIFICACAO carries the hierarchy.
  INSERT INTO torva_fis.conta_contabil (codigo_conta_contabil, conta, descricao, classificacao, grupo_contas,
                                        tipo_classificacao, ativa, codigo_empresa, data_criacao)
  SELECT e.codigo_empresa * 1000 + c.k, lpad(c.k::text, 5, '0'), c.descricao, c.classificacao, c.grupo,
         c.tipo, 1, e.codigo_empresa, DATE '2008-01-02'
  FROM demo.empresa e,
  (VALUES
    (1, '1', 'ATIVO', '01', 'A'), (2, '1.1', 'ATIVO CIRCULANTE', '01', 'A'),
    (3, '1.1.3', 'ESTOQUES', '01', 'A'),
    (4, '1.1.3.01', 'Estoque de produtos acabados', '01', 'A'),
    (5, '1.1.3.02', 'Estoque de matérias-primas', '01', 'A'),
    (6, '1.1.3.03', 'Estoque de mercadorias para revenda', '01', 'A'),
    (7, '1.1.3.04', 'Estoque de embalagens', '01', 'A'),
    (8, '1.2', 'ATIVO NÃO CIRCULANTE', '01', 'A'), (9, '1.2.3', 'IMOBILIZADO', '01', 'A'),
    (10, '1.2.3.01', 'Máquinas e equipamentos', '01', 'A'),
    (11, '1.2.3.02', 'Veículos', '01', 'A'),
    (12, '1.2.3.03', 'Equipamentos de informática', '01', 'A'),
    (13, '1.2.3.09', '(-) Depreciação acumulada', '01', 'A'),
    (14, '2', 'PASSIVO', '02', 'C'), (15, '2.1', 'PASSIVO CIRCULANTE', '02', 'C'),
    (16, '2.1.1', 'Fornecedores', '02', 'C'), (17, '2.1.4', 'ICMS a recolher', '02', 'C'),
    (18, '3', 'PATRIMÔNIO LÍQUIDO', '03', 'C'), (19, '3.1', 'Capital social', '03', 'C'),
    (20, '4', 'RESULTADO', '04', 'D'), (21, '4.1', 'RECEITAS', '04', 'C'),
    (22, '4.1.01', 'Receita de venda de produtos', '04', 'C'),
    (23, '4.1.02', 'Receita de venda de mercadorias', '04', 'C'),
    (24, '4.1.03', 'Receita de prestação de serviços de transporte', '04', 'C'),
    (25, '4.2', 'CUSTOS E DESPESAS', '04', 'D'),
    (26, '4.2.01', 'Energia elétrica', '04', 'D'), (27, '4.2.02', 'Água e esgoto', '04', 'D'),
    (28, '4.2.03', 'Comunicação', '04', 'D'), (29, '4.2.04', 'Fretes e carretos', '04', 'D'),
    (30, '4.2.05', 'Material de uso e consumo', '04', 'D'), (31, '4.2.06', 'Combustíveis e gás', '04', 'D'),
    (32, '4.2.07', 'Depreciação', '04', 'D')
  ) AS c(k, classificacao, descricao, grupo, tipo);
  -- The level of each account and whether it has accounts under it (0500).
  UPDATE torva_fis.conta_contabil c
  SET nivel = array_length(string_to_array(c.classificacao, '.'), 1),
      possui_filhos = CASE WHEN EXISTS (SELECT 1 FROM torva_fis.conta_contabil f
                                        WHERE f.codigo_empresa = c.codigo_empresa
                                          AND f.classificacao LIKE c.classificacao || '.%') THEN 1 ELSE 0 END
  WHERE c.codigo_empresa IN (SELECT codigo_empresa FROM demo.empresa);

  INSERT INTO torva_fis.categoria (id_categoria, descricao, codigo_conta_aquisicao, conta_debito_depreciacao) VALUES
    (1, 'Máquinas e equipamentos', 1010, 1032), (2, 'Veículos', 1011, 1032), (3, 'Equipamentos de informática', 1012, 1032);

  -- DIEF (Pará): expense and stock lines of the accounts of company 7.
  INSERT INTO torva_fis.despesas_contas_dief (codigo_conta_contabil, codigo_despesa_dief) VALUES
    (7026, 4), (7027, 5), (7028, 6), (7029, 8), (7030, 10), (7031, 7);
  INSERT INTO torva_fis.estoque_contas_dief (codigo_conta_contabil, codigo_estoque_dief) VALUES
    (7006, 1), (7004, 2), (7005, 2);

  -- The company group ------------------------------------------------------------------------
  INSERT INTO torva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, tipo_pessoa, cgc, inscricao_estadual,
    inscricao_municipal, uf, cep, cidade, endereco, numero, bairro, identificacao_empresa, fone, fax, e_mail, diretor,
    cnae, ramo_atividade, perfil_efd, versao_pref, versao_front_end, tipo_contribuinte, escrita_contabil_regular,
    data_jucemat, data_sefaz, data_vigencia_bloco_k, gera_bloco_1400, gera_bloco_1010_efd_fiscal,
    gera_registro_c197_pcat66, gera_registro_d197_pcat66, gerar_registro_c197, gerar_registro_d197,
    cons_dif_aliquota_c197, cons_dif_aliquota_d197, gera_ajuste_difal_e110, gera_extra_apuracao_difal_e110,
    gera_registro_e116_difal, gerar_registro_1601, mov_manuais_1601, mov_receber_1601, mov_contra_partida_1601, mov_extrato_1601)
  SELECT e.codigo_empresa, e.razao_social, e.nome_fantasia, 'J', torva.formata_cnpj(demo.cnpj(e.raiz, e.estabelecimento)),
         torva.formata_rg_inscricao(demo.inscricao_estadual(e.uf, e.numero_ie), 'J', e.uf),
         lpad((e.numero_ie % 10000000)::text, 8, '0'),
         e.uf, c.cep5 || '-100', c.descricao, e.endereco, e.numero, e.bairro,
         CASE WHEN e.estabelecimento > 1 THEN 'Filial ' || lpad(e.estabelecimento::text, 4, '0') ELSE 'Matriz' END,
         '(' || substr(c.ibge::text, 1, 2) || ') 3' || lpad((e.numero_ie % 10000000)::text, 7, '0'),
         '(' || substr(c.ibge::text, 1, 2) || ') 3' || lpad(((e.numero_ie + 1) % 10000000)::text, 7, '0'),
         'fiscal' || e.codigo_empresa || '@araucaria-alimentos.com.br',
         demo.palavra(nomes, e.numero_ie) || ' ' || demo.palavra(sobrenomes, e.numero_ie / 7),
         e.cnae, NULL, e.perfil,
         CASE WHEN e.uf = 'SP' THEN '0210' ELSE '0100' END, '0100',
         CASE WHEN e.uf IN ('MS', 'MT') THEN '1' END, CASE WHEN e.uf IN ('MS', 'MT') THEN 'S' END,
         CASE WHEN e.uf = 'MT' THEN DATE '2005-03-14' END, CASE WHEN e.uf IN ('MS', 'MT') THEN DATE '2005-04-01' END,
         CASE WHEN e.industrial THEN DATE '2017-01-01' END,
         CASE WHEN e.uf IN ('SP', 'MS', 'MT') THEN 1 ELSE 0 END, 1,
         -- the São Paulo companies write the CAT 66 C197 adjustments
         CASE WHEN e.uf = 'SP' THEN 1 ELSE 0 END, 0, 1, 1, 'I', 'O', 1, 1, 1,
         CASE WHEN e.codigo_empresa IN (1, 2, 5, 7) THEN 1 ELSE 0 END, 1, 1, 0, 0
  FROM demo.empresa e JOIN demo.cidade c ON c.id_cidade = e.id_cidade;
  PERFORM demo.inscricao_bahia();

  INSERT INTO torva_fis.filial (id_filial, codigo_empresa, codigo_empresa_filial, codigo_filial, coligada, ativo) VALUES
    (1, 1, 2, 2, 0, 1), (3, 1, 3, 3, 1, 1), (5, 1, 4, 4, 1, 1), (7, 1, 5, 5, 1, 1), (9, 1, 6, 6, 1, 1),
    (11, 1, 7, 7, 1, 1);

  INSERT INTO torva_ven.parametros (codigo_empresa, recolhimento_fundeinfra, gerar_contribuicao_fundeinfra,
    tabela_preco_estoque, serie, serie_devolucao_entrada, serie_dev_materia_prima, serie_nfse, serie_materia_prima, serie_devolucao_saida)
  SELECT codigo_empresa, 'N', 0, 3, '1', '2', '2', 'NFS', '3', '2' FROM demo.empresa;
  INSERT INTO torva_pec.parametros (codigo_empresa, imprime_imposto_livros) SELECT codigo_empresa, 1 FROM demo.empresa;
  INSERT INTO torva_fis.parametro_livros (id_parametro_livro, codigo_empresa, id_tabela_obrigacao_feef,
    id_tabela_obrigacao_fundersul, id_tabela_obrigacao_difal, codigo_receita_feef, codigo_receita_fundersul, codigo_receita_difal)
  SELECT codigo_empresa, codigo_empresa, CASE WHEN uf = 'MT' THEN 8 END, CASE WHEN uf = 'MS' THEN 8 END, 4,
         CASE WHEN uf = 'MT' THEN '9800' END, CASE WHEN uf = 'MS' THEN '910' END,
         CASE uf WHEN 'SP' THEN '063-2' WHEN 'MS' THEN '1141' WHEN 'MT' THEN '1139' WHEN 'BA' THEN '0791' WHEN 'SC' THEN '1465' ELSE '1120' END
  FROM demo.empresa;
  -- Historic and code of the automatic adjustments of the assessment (E111 codes of the company's
  -- state): FUNDERSUL, purchase DIFAL (extra-assessment), reversal of a returned sale's presumed
  -- credit, reversal of undue debits.
  INSERT INTO torva_fis.parametro_ajuste_apuracao (codigo_empresa, tipo, id_historico_icms, codigo_ajuste)
  SELECT e.codigo_empresa, p.tipo, p.historico, CASE WHEN p.tipo = 'FU' THEN 'MS70000002' ELSE e.uf || p.sufixo END
  FROM demo.empresa e
  CROSS JOIN (VALUES ('FU', 8, NULL), ('DA', 10, '050001'), ('DC', 13, '010001'), ('DI', 4, '030001')) p(tipo, historico, sufixo);
  -- The DIPAM codes of the categories 1400 declares: producer purchases in São Paulo, and in the
  -- two states of the centre-west the producer purchases and the freight (CT-e and CTRC outputs)
  -- by the state's table of IPM items.
  INSERT INTO torva_fis.parametro_dipam (id_parametro_livro, sequencial_categoria_entrada, codigo_ipm) VALUES
    (1, 10, '1.1'), (3, 10, 'MS000001'), (3, 109, 'MS000002'), (3, 110, 'MS000002'),
    (4, 10, 'MT000001'), (4, 109, 'MT000002'), (4, 110, 'MT000002');
  INSERT INTO torva_fis.empresa_historico_bancario_efd (codigo_empresa, codigo_historico_bancario)
  SELECT codigo_empresa, 51 FROM demo.empresa;
  -- Registrations of the São Paulo head office as substitute in other states (0015).
  INSERT INTO torva_fis.substituto_tributario (uf, inscricao_estadual) VALUES
    ('PR', torva.formata_rg_inscricao(demo.inscricao_estadual('PR', 90417733), 'J', 'PR')),
    ('MG', torva.formata_rg_inscricao(demo.inscricao_estadual('MG', 6215580412), 'J', 'MG')),
    ('RJ', torva.formata_rg_inscricao(demo.inscricao_estadual('RJ', 7741209), 'J', 'RJ'));

  -- Warehouses: the company's own and one with goods in third parties' hands.
  INSERT INTO torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, terceiros, id_entidade_relacionada)
  SELECT 'ALM' || lpad(codigo_empresa::text, 2, '0'), codigo_empresa, 0, NULL::bigint FROM demo.empresa
  UNION ALL
  SELECT 'TER' || lpad(codigo_empresa::text, 2, '0'), codigo_empresa, 1, NULL FROM demo.empresa WHERE industrial;

  -- Accountant and accounting office of the group ---------------------------------------------
  INSERT INTO torva_ven.entidade (id_entidade, codigo_entidade, nome, fantasia, cpf_cnpj, rg_inscricao, uf, tipo_entidade,
    cep, endereco, numero, bairro, fone, e_mail, id_pais, simples_nacional)
  VALUES
    (110, 110, 'Exata Contabilidade e Assessoria Ltda', 'Exata Contabilidade', torva.formata_cnpj(demo.cnpj('29466102', 1)),
     'ISENTO', 'SP', 'J', '01310-200', 'Avenida Paulista', '1842', 'Bela Vista', '(11) 3251-4400',
     'contato@exatacontabil.com.br', 1, 0),
    (111, 111, 'Renata Aparecida Moreira', NULL, torva.formata_cnpj(demo.cpf('318447205')), NULL, 'SP', 'F',
     '01310-200', 'Avenida Paulista', '1842', 'Bela Vista', '(11) 3251-4401', 'renata.moreira@exatacontabil.com.br', 1, 0);

  FOR v_ano IN extract(year FROM p_inicio)::int .. extract(year FROM p_fim)::int LOOP
    INSERT INTO torva_fis.configuracao_exercicio (id_configuracao_exercicio, codigo_empresa, data_inicio, data_final,
      contador_nome, contador_cpf, contador_crc, contador_email, contador_fone, contador_uf, cnpj_escritorio_contabil,
      cep_escritorio_contabil, end_escritorio_contabil, num_escritorio_contabil, compl_escritorio_contabil,
      bairro_escritorio_contabil, fone_escritorio_contabil, fax_escritorio_contabil, email_escritorio_contabil)
    SELECT v_ano * 100 + e.codigo_empresa, e.codigo_empresa, make_date(v_ano, 1, 1), make_date(v_ano, 12, 31),
           'Renata Aparecida Moreira', torva.formata_cnpj(demo.cpf('318447205')), '1SP248133/O-5',
           'renata.moreira@exatacontabil.com.br', '(11) 3251-4401', 'SP', torva.formata_cnpj(demo.cnpj('29466102', 1)),
           '01310-200', 'Avenida Paulista', '1842', 'Conjunto 71', 'Bela Vista', '(11) 3251-4400', '(11) 3251-4409',
           'contato@exatacontabil.com.br'
    FROM demo.empresa e;
  END LOOP;

  -- The group's companies are participants of each other's documents too.
  INSERT INTO torva_ven.entidade (id_entidade, codigo_entidade, nome, fantasia, cpf_cnpj, rg_inscricao, uf, tipo_entidade,
    cep, endereco, numero, bairro, fone, e_mail, id_pais, simples_nacional)
  SELECT 100 + codigo_empresa, 100 + codigo_empresa, razao_social, nome_fantasia, cgc, inscricao_estadual, uf, 'J',
         cep, endereco, numero, bairro, fone, e_mail, 1, 0
  FROM torva_fis.empresa;

  -- Utilities, telecom, card operators, foreign partners ---------------------------------------
  INSERT INTO demo_estado.participante (id_entidade, papel, uf, tipo_entidade)
  SELECT 200 + row_number() OVER (ORDER BY p.papel, e.uf), p.papel, e.uf, 'J'
  FROM (SELECT DISTINCT uf FROM demo.empresa) e, (VALUES ('E'), ('A'), ('G')) p(papel);
  INSERT INTO demo_estado.participante (id_entidade, papel, uf, tipo_entidade) VALUES
    (301, 'L', 'SP', 'J'), (302, 'L', 'RJ', 'J'),
    (321, 'O', 'SP', 'J'), (322, 'O', 'SP', 'J'), (323, 'O', 'RJ', 'J'),
    (401, 'X', NULL, 'E'), (402, 'X', NULL, 'E'), (403, 'X', NULL, 'E'),
    (411, 'Y', NULL, 'E'), (412, 'Y', NULL, 'E'), (413, 'Y', NULL, 'E'), (414, 'Y', NULL, 'E');

  INSERT INTO torva_ven.entidade (id_entidade, codigo_entidade, nome, fantasia, cpf_cnpj, rg_inscricao, uf, tipo_entidade,
    ramo_atividade, cep, endereco, numero, bairro, fone, e_mail, id_pais, simples_nacional)
  SELECT p.id_entidade, p.id_entidade,
         CASE p.papel WHEN 'E' THEN 'Companhia de Energia Elétrica ' || s.nome
                      WHEN 'A' THEN 'Companhia de Saneamento ' || s.nome
                      WHEN 'G' THEN 'Companhia de Gás ' || s.nome END || ' S.A.',
         CASE p.papel WHEN 'E' THEN 'Energia ' WHEN 'A' THEN 'Saneamento ' ELSE 'Gás ' END || p.uf,
         torva.formata_cnpj(demo.cnpj(demo.digitos(demo.h(0, 11, p.id_entidade), 8), 1)),
         torva.formata_rg_inscricao(demo.inscricao_estadual(p.uf, demo.h(0, 12, p.id_entidade)), 'J', p.uf),
         p.uf, 'J', NULL, c.cep5 || '-900', 'Avenida Central', '1000', 'Centro', '0800 ' || (700 + p.id_entidade % 100),
         'atendimento@' || lower(p.papel) || lower(p.uf) || '.com.br', 1, 0
  FROM demo_estado.participante p
  JOIN (VALUES ('SP', 'Paulista'), ('MS', 'Sul-mato-grossense'), ('MT', 'Mato-grossense'), ('BA', 'Baiana'),
               ('SC', 'Catarinense'), ('PA', 'Paraense')) s(uf, nome) ON s.uf = p.uf
  JOIN LATERAL (SELECT cep5 FROM demo.cidade WHERE uf = p.uf ORDER BY id_cidade LIMIT 1) c ON true
  WHERE p.papel IN ('E', 'A', 'G');

  INSERT INTO torva_ven.entidade (id_entidade, codigo_entidade, nome, fantasia, cpf_cnpj, rg_inscricao, uf, tipo_entidade,
    ramo_atividade, cep, endereco, numero, bairro, fone, e_mail, id_pais, simples_nacional)
  VALUES
    (301, 301, 'Telecomunicações Brasil S.A.', 'Telebrasil', torva.formata_cnpj(demo.cnpj('02558157', 1)),
     torva.formata_rg_inscricao(demo.inscricao_estadual('SP', 10811454), 'J', 'SP'), 'SP', 'J', NULL, '01310-570',
     'Avenida Engenheiro Luiz Carlos Berrini', '1376', 'Cidade Monções', '(11) 3430-3687', 'empresas@telebrasil.com.br', 1, 0),
    (302, 302, 'Conecta Dados e Telecomunicações S.A.', 'Conecta', torva.formata_cnpj(demo.cnpj('33000118', 1)),
     torva.formata_rg_inscricao(demo.inscricao_estadual('RJ', 8105573), 'J', 'RJ'), 'RJ', 'J', NULL, '20010-050',
     'Rua do Lavradio', '71', 'Centro', '(21) 3131-1000', 'empresas@conecta.com.br', 1, 0),
    (321, 321, 'Adquirência de Pagamentos Brasil S.A.', 'Pague Cartões', torva.formata_cnpj(demo.cnpj('01027058', 1)),
     torva.formata_rg_inscricao(demo.inscricao_estadual('SP', 14400220), 'J', 'SP'), 'SP', 'J', NULL, '01310-400',
     'Alameda Grajaú', '219', 'Alphaville', '(11) 4002-5472', 'lojista@paguecartoes.com.br', 1, 0),
    (322, 322, 'Rede Nacional de Cartões S.A.', 'Rede Cartões', torva.formata_cnpj(demo.cnpj('01425787', 1)),
     torva.formata_rg_inscricao(demo.inscricao_estadual('SP', 14612081), 'J', 'SP'), 'SP', 'J', NULL, '01310-500',
     'Avenida Marcos Penteado', '939', 'Tamboré', '(11) 4001-4433', 'lojista@redecartoes.com.br', 1, 0),
    (323, 323, 'Meios de Pagamento Fluminense S.A.', 'Paga Rio', torva.formata_cnpj(demo.cnpj('16501555', 1)),
     torva.formata_rg_inscricao(demo.inscricao_estadual('RJ', 8720211), 'J', 'RJ'), 'RJ', 'J', NULL, '20010-090',
     'Rua Visconde de Inhaúma', '134', 'Centro', '(21) 4003-1775', 'lojista@pagario.com.br', 1, 0),
    (401, 401, 'Global Grain and Cocoa Trading LLC', 'Global Grain', NULL, NULL, 'EX', 'E', NULL, NULL,
     '1200 Harbor Boulevard', '1200', 'Weehawken NJ', '+1 201 555 0100', 'purchasing@globalgrain.example', 2, 0),
    (402, 402, 'Beverage Concentrates International Inc.', 'BCI', NULL, NULL, 'EX', 'E', NULL, NULL,
     '55 Peachtree Street', '55', 'Atlanta GA', '+1 404 555 0200', 'orders@bci.example', 2, 0),
    (403, 403, 'Shanghai Polymer Packaging Co. Ltd.', 'SPP', NULL, NULL, 'EX', 'E', NULL, NULL,
     '88 Pudong Avenue', '88', 'Shanghai', '+86 21 5555 0300', 'sales@spp.example', 4, 0),
    (411, 411, 'Alimentos del Plata S.R.L.', 'Del Plata', NULL, NULL, 'EX', 'E', NULL, NULL,
     'Avenida Corrientes 1500', '1500', 'Buenos Aires', '+54 11 5555 0400', 'compras@delplata.example', 3, 0),
    (412, 412, 'Rotterdam Food Import B.V.', 'RFI', NULL, NULL, 'EX', 'E', NULL, NULL,
     'Waalhaven 20', '20', 'Rotterdam', '+31 10 555 0500', 'import@rfi.example', 9, 0),
    (413, 413, 'Tokyo Provisions Trading K.K.', 'Tokyo Provisions', NULL, NULL, 'EX', 'E', NULL, NULL,
     '2-1 Marunouchi', '2', 'Tokyo', '+81 3 5555 0600', 'buyer@tokyoprov.example', 8, 0),
    (414, 414, 'Distribuidora Andina SpA', 'Andina', NULL, NULL, 'EX', 'E', NULL, NULL,
     'Avenida Apoquindo 3000', '3000', 'Santiago', '+56 2 5555 0700', 'compras@andina.example', 7, 0);

  -- The pool: suppliers (F), customers (C), natural-person customers (P), rural producers (R),
  -- carriers (T) and processors for third parties (B). Its size follows the volume.
  INSERT INTO demo_estado.participante (id_entidade, papel, uf, tipo_entidade)
  SELECT 1000 + i,
         p.papel,
         CASE
           WHEN p.papel = 'R' THEN (ARRAY['MS', 'MT', 'MT', 'MS', 'BA', 'PA', 'SP'])[1 + demo.ri(p_seed, 21, i, 7)::int]
           WHEN p.papel = 'B' THEN 'SP'
           ELSE (ARRAY['SP', 'SP', 'SP', 'SP', 'SP', 'MS', 'MS', 'MT', 'MT', 'BA', 'BA', 'SC', 'SC', 'PA', 'PA',
                       'PR', 'PR', 'RS', 'MG', 'MG', 'RJ', 'RJ', 'PE', 'GO'])[1 + demo.ri(p_seed, 21, i, 24)::int]
         END,
         CASE WHEN p.papel IN ('P', 'R') THEN 'F' ELSE 'J' END
  FROM generate_series(1, v_pool) i
  CROSS JOIN LATERAL (SELECT CASE
           WHEN i % 100 < 34 THEN 'F' WHEN i % 100 < 70 THEN 'C' WHEN i % 100 < 86 THEN 'P'
           WHEN i % 100 < 94 THEN 'R' WHEN i % 100 < 98 THEN 'T' ELSE 'B' END AS papel) p;

  INSERT INTO torva_ven.entidade (id_entidade, codigo_entidade, nome, fantasia, cpf_cnpj, rg_inscricao, uf, tipo_entidade,
    ramo_atividade, cep, endereco, numero, bairro, fone, e_mail, id_pais, simples_nacional)
  SELECT p.id_entidade, p.id_entidade, x.nome, x.fantasia,
         CASE WHEN p.tipo_entidade = 'F' THEN torva.formata_cnpj(demo.cpf(demo.digitos(demo.h(p_seed, 22, p.id_entidade), 9)))
              ELSE torva.formata_cnpj(demo.cnpj(demo.digitos(demo.h(p_seed, 22, p.id_entidade), 8), 1 + demo.ri(p_seed, 23, p.id_entidade, 3)::int)) END,
         CASE WHEN p.tipo_entidade = 'F' THEN
                CASE WHEN demo.ri(p_seed, 24, p.id_entidade, 2) = 0 THEN 'ISENTO'
                     ELSE demo.digitos(demo.h(p_seed, 25, p.id_entidade), 2) || '.' || demo.digitos(demo.h(p_seed, 26, p.id_entidade), 3)
                          || '.' || demo.digitos(demo.h(p_seed, 27, p.id_entidade), 3) || '-' || demo.digitos(demo.h(p_seed, 28, p.id_entidade), 1) END
              -- One legal customer in fifty is a service company without state registration.
              WHEN p.papel = 'C' AND demo.ri(p_seed, 24, p.id_entidade, 50) = 0 THEN 'ISENTO'
              ELSE torva.formata_rg_inscricao(demo.inscricao_estadual(p.uf, demo.h(p_seed, 29, p.id_entidade)), 'J', p.uf) END,
         p.uf, p.tipo_entidade,
         CASE WHEN p.papel = 'T' THEN 'TRAN' END,
         cep.cep,
         demo.palavra(ruas, demo.h(p_seed, 30, p.id_entidade)),
         (1 + demo.ri(p_seed, 31, p.id_entidade, 4999))::text,
         demo.palavra(bairros, demo.h(p_seed, 32, p.id_entidade)),
         '(' || substr(cep.ibge::text, 1, 2) || ') ' || (2 + demo.ri(p_seed, 33, p.id_entidade, 7))::text
             || demo.digitos(demo.h(p_seed, 34, p.id_entidade), 3) || '-' || demo.digitos(demo.h(p_seed, 35, p.id_entidade), 4),
         lower(torva.tira_acento(replace(x.fantasia, ' ', ''))) || p.id_entidade || '@exemplo.com.br',
         1,
         CASE WHEN p.tipo_entidade = 'J' AND demo.ri(p_seed, 36, p.id_entidade, 5) = 0 THEN 1 ELSE 0 END
  FROM demo_estado.participante p
  CROSS JOIN LATERAL (
    SELECT CASE
             WHEN p.tipo_entidade = 'F' THEN
               demo.palavra(nomes, demo.h(p_seed, 37, p.id_entidade)) || ' ' || demo.palavra(sobrenomes, demo.h(p_seed, 38, p.id_entidade))
               || ' ' || demo.palavra(sobrenomes, demo.h(p_seed, 39, p.id_entidade))
             ELSE demo.palavra(CASE p.papel
                      WHEN 'F' THEN ARRAY['Indústria', 'Distribuidora', 'Química', 'Embalagens', 'Metalúrgica', 'Cerealista', 'Moinho', 'Plásticos']
                      WHEN 'C' THEN ARRAY['Supermercado', 'Comercial', 'Atacadista', 'Mercearia', 'Padaria', 'Empório', 'Frigorífico', 'Distribuidora']
                      WHEN 'T' THEN ARRAY['Transportadora', 'Transportes', 'Logística', 'Expresso']
                      ELSE ARRAY['Industrializadora', 'Beneficiadora'] END, demo.h(p_seed, 40, p.id_entidade))
                  || ' ' || demo.palavra(sobrenomes, demo.h(p_seed, 41, p.id_entidade))
                  || ' ' || demo.palavra(complementos, demo.h(p_seed, 42, p.id_entidade))
                  || ' ' || demo.palavra(ARRAY['Ltda', 'S.A.', 'Ltda', 'Ltda', 'EIRELI', 'Ltda ME', 'Ltda EPP'], demo.h(p_seed, 43, p.id_entidade))
           END AS nome,
           CASE WHEN p.tipo_entidade = 'F' THEN NULL
                ELSE demo.palavra(sobrenomes, demo.h(p_seed, 41, p.id_entidade)) || ' ' || demo.palavra(complementos, demo.h(p_seed, 42, p.id_entidade))
           END AS fantasia
  ) x
  CROSS JOIN LATERAL (
    SELECT cp.cep, ci.ibge
    FROM demo.cidade ci
    JOIN torva_fin.cep cp ON cp.codigo_cidade = ci.id_cidade
    WHERE ci.uf = p.uf
    ORDER BY ci.id_cidade, cp.cep
    OFFSET demo.ri(p_seed, 44, p.id_entidade, 300) % (100 * (SELECT count(*) FROM demo.cidade c2 WHERE c2.uf = p.uf))
    LIMIT 1
  ) cep
  WHERE p.id_entidade >= 1000;

  UPDATE demo_estado.participante p SET ordem = x.o, ordem_uf = x.ou
  FROM (SELECT id_entidade,
               (row_number() OVER (PARTITION BY papel ORDER BY id_entidade) - 1)::int AS o,
               (row_number() OVER (PARTITION BY papel, uf ORDER BY id_entidade) - 1)::int AS ou
        FROM demo_estado.participante) x
  WHERE x.id_entidade = p.id_entidade;
  INSERT INTO demo_estado.participante_n (papel, uf, n)
  SELECT papel, '', count(*) FROM demo_estado.participante GROUP BY papel
  UNION ALL
  SELECT papel, uf, count(*) FROM demo_estado.participante WHERE uf IS NOT NULL GROUP BY papel, uf;

  -- Suppliers and customers keep the entity's code.
  INSERT INTO torva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social, tipo_pessoa, cgc, inscricao_estadual,
                                    cep, endereco, numero, bairro, uf, situacao)
  SELECT e.id_entidade, e.id_entidade, e.nome, e.tipo_entidade, e.cpf_cnpj, e.rg_inscricao, e.cep, e.endereco, e.numero,
         e.bairro, e.uf, 'A'
  FROM torva_ven.entidade e
  WHERE e.id_entidade IN (SELECT id_entidade FROM demo_estado.participante WHERE papel IN ('F', 'R', 'T', 'B', 'E', 'A', 'G', 'L', 'X', 'C'))
     OR e.id_entidade IN (101, 102, 103, 104, 105, 106, 107, 110);
  INSERT INTO torva_fin.cliente (codigo_cliente, id_entidade, razao_social, uf, situacao)
  SELECT e.id_entidade, e.id_entidade, e.nome, e.uf, 'A' FROM torva_ven.entidade e
  WHERE e.id_entidade IN (SELECT id_entidade FROM demo_estado.participante WHERE papel IN ('C', 'P', 'Y', 'F', 'B'))
     OR e.id_entidade BETWEEN 101 AND 107;

  -- Carriers as the suite keeps them, with a vehicle each.
  INSERT INTO torva_ven.transportadora (cgc, uf, inscricao_estadual, placa_veiculo, uf_placa)
  SELECT e.cpf_cnpj, e.uf, e.rg_inscricao,
         chr(65 + demo.ri(p_seed, 45, e.id_entidade, 26)::int) || chr(65 + demo.ri(p_seed, 46, e.id_entidade, 26)::int)
         || chr(65 + demo.ri(p_seed, 47, e.id_entidade, 26)::int) || demo.ri(p_seed, 48, e.id_entidade, 10)
         || chr(65 + demo.ri(p_seed, 49, e.id_entidade, 10)::int) || demo.digitos(demo.h(p_seed, 50, e.id_entidade), 2),
         e.uf
  FROM torva_ven.entidade e JOIN demo_estado.participante p ON p.id_entidade = e.id_entidade
  WHERE p.papel = 'T';

  -- Rural producers: the farmer and the property with its producer registration.
  INSERT INTO torva_pec.pecuarista (id_entidade, cnpj, tipo_pessoa)
  SELECT e.id_entidade, e.cpf_cnpj, 'F' FROM torva_ven.entidade e JOIN demo_estado.participante p ON p.id_entidade = e.id_entidade
  WHERE p.papel = 'R';
  INSERT INTO torva_pec.propriedade_rural (id_propriedade_rural, cep, inscricao_produtor, cnpj_propriedade, uf)
  SELECT e.id_entidade, e.cep,
         torva.formata_rg_inscricao(demo.inscricao_estadual(e.uf, demo.h(p_seed, 51, e.id_entidade)), 'J', e.uf),
         e.cpf_cnpj, e.uf
  FROM torva_ven.entidade e JOIN demo_estado.participante p ON p.id_entidade = e.id_entidade
  WHERE p.papel = 'R';

  -- The warehouse of goods with third parties points at the first processor.
  UPDATE torva_mat.almoxarifado SET id_entidade_relacionada = (SELECT min(id_entidade) FROM demo_estado.participante WHERE papel = 'B')
  WHERE terceiros = 1;

  -- Card operators and their fees; a bank agency per operator.
  INSERT INTO torva_pdv.cartao_operadora (id_cartao_operadora, id_entidade) VALUES (1, 321), (2, 322), (3, 323);
  INSERT INTO torva_pdv.cartao_tarifa (id_cartao_tarifa, tipo_credito_debito, id_cartao_operadora) VALUES
    (1, 'C', 1), (2, 'D', 1), (3, 'C', 2), (4, 'D', 2), (5, 'C', 3), (6, 'D', 3);
  INSERT INTO torva_fin.agencia (sequencial_agencia, cnpj, codigo_agencia, nome, endereco, bairro, cep, id_pais) VALUES
    (1, torva.formata_cnpj(demo.cnpj('60746948', 1934)), '0001-9', 'Banco Central do Comércio - Agência Paulista', 'Avenida Paulista', 'Bela Vista', '01310-300', 1),
    (2, torva.formata_cnpj(demo.cnpj('00360305', 612)), '3254-1', 'Banco Nacional de Fomento - Agência Campo Grande', 'Rua 14 de Julho', 'Centro', '79002-100', 1);
  INSERT INTO torva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia) VALUES (1, 1), (2, 2);
  INSERT INTO torva_fin.especie_movimento (codigo_especie_movimento, tipo) VALUES (1, 'C'), (2, 'D');
  INSERT INTO torva_fin.especie_titulo (especie) VALUES ('DUP'), ('CHQ'), ('BOL');

  -- Points of sale: fiscal printers (ECF), SAT equipment and NFC-e terminals.
  INSERT INTO torva_fin.pdv (sequencial_pdv, serie_nota, modelo, numero_serie, codigo_pdv, id_modelo_documento_efd, sat_numero_serie_equipamento)
  SELECT e.codigo_empresa * 100 + k,
         CASE t WHEN 'ECF' THEN 'E' || e.codigo_empresa || k WHEN 'SAT' THEN 'S' || e.codigo_empresa || k ELSE (900 + e.codigo_empresa * 10 + k)::text END,
         CASE t WHEN 'ECF' THEN 'IF-4000 FI' WHEN 'SAT' THEN 'SAT 2.0' ELSE 'NFC-E' END,
         CASE t WHEN 'ECF' THEN 'EF' || lpad((e.codigo_empresa * 1000003 + k * 7919)::text, 19, '0') ELSE NULL END,
         k,
         (SELECT id_modelo_documento_efd FROM torva_fis.modelo_documento_efd WHERE codigo = CASE t WHEN 'ECF' THEN '2D' WHEN 'SAT' THEN '59' ELSE '65' END),
         CASE t WHEN 'SAT' THEN (900000000 + e.codigo_empresa * 1000 + k)::text END
  FROM (SELECT DISTINCT empresa AS codigo_empresa, CASE tipo WHEN 'ECF' THEN 'ECF' WHEN 'SAT' THEN 'SAT' ELSE 'NFCE' END AS t
        FROM demo.perfil_doc WHERE tipo IN ('ECF', 'SAT', 'NFCE')) e,
       LATERAL (SELECT CASE e.t WHEN 'ECF' THEN k ELSE k + 10 * (CASE e.t WHEN 'SAT' THEN 1 ELSE 2 END) END AS k
                FROM generate_series(1, 2) k) kk(k);

  INSERT INTO torva_ven.parametros_nfe_contingencia (id_param_nfe_contingencia, numero_autorizacao) VALUES (1, '0'), (2, '2024000123');

  -- Assets bought before the first month, still in their 48 instalments.
  INSERT INTO torva_fis.bem (id_bem, codigo_bem, descricao, codigo_empresa, data_aquisicao, data_baixa,
    valor_original_ciap, valor_base_ciap, sequencial_item_entrada, id_categoria, codigo_objeto_custo, observacao_local, vida_util)
  SELECT e.codigo_empresa * 10 + k, 'BEM' || lpad((e.codigo_empresa * 10 + k)::text, 6, '0'),
         m.nome, e.codigo_empresa,
         (date_trunc('month', p_inicio) - make_interval(months => 3 + 11 * k))::date + 9,
         NULL, round(m.preco * 0.12, 2), m.preco, NULL,
         CASE WHEN m.codigo_material = 4004 THEN 3 ELSE 1 END, 2,
         'Instalado na planta de ' || c.descricao, 10
  FROM demo.empresa e JOIN demo.cidade c ON c.id_cidade = e.id_cidade,
       generate_series(1, 2) k
       JOIN LATERAL (SELECT 4000 + k AS cm) x ON true
       JOIN demo.material m ON m.codigo_material = x.cm;
END
$$;
