-- Fiscal reference tables (TORVA_FIS): historic codes, document models, accounts, assets, branches,
-- fiscal-year settings, Z reductions, CT-e data and the DIEF code maps. The module only reads them.

CREATE TABLE torva_fis.bem (
  id_bem bigint NOT NULL,  -- asset id
  codigo_bem varchar(60),  -- asset code (first 15 written)
  descricao varchar(255),  -- asset description (0300)
  codigo_empresa integer,  -- company code
  data_aquisicao date,  -- acquisition date
  data_baixa date,  -- write-off date
  valor_original_ciap numeric(15,2),  -- G125 VL_IMOB_ICMS_OP
  valor_base_ciap numeric(15,2),  -- CIAP base value
  sequencial_item_entrada bigint,  -- input item through which the asset entered (layout 004+)
  id_categoria bigint,  -- asset category (TORVA_FIS.CATEGORIA)
  codigo_objeto_custo integer,  -- cost centre (0305 COD_CCUS)
  observacao_local varchar(255),  -- function/location (0305 FUNC)
  vida_util integer,  -- useful life in years (0305 ×12)
  PRIMARY KEY (id_bem)
);

CREATE TABLE torva_fis.bem_agregado (
  id_bem bigint NOT NULL,  -- principal asset
  id_agregado bigint NOT NULL,  -- asset aggregated to it (0300 IDENT_MERC 2 / COD_PRNC)
  PRIMARY KEY (id_bem, id_agregado)
);

CREATE TABLE torva_fis.categoria (
  id_categoria bigint NOT NULL,  -- asset category
  descricao varchar(255),  -- category
  codigo_conta_aquisicao bigint,  -- acquisition account → CONTA_CONTABIL (0500)
  conta_debito_depreciacao bigint,  -- depreciation debit account (0500/0600, layout 004)
  PRIMARY KEY (id_categoria)
);

CREATE TABLE torva_fis.classificacao_fiscal (
  id_classificacao_fiscal bigint NOT NULL,  -- fiscal classification (NCM) id
  codigo_ncm varchar(10),  -- NCM
  PRIMARY KEY (id_classificacao_fiscal)
);

CREATE TABLE torva_fis.classificacao_item_nfe (
  id_classificacao_item_nfe bigint NOT NULL,  -- NF-e item classification id
  codigo varchar(10),  -- C510/D510 COD_CLASS
  PRIMARY KEY (id_classificacao_item_nfe)
);

CREATE TABLE torva_fis.classificacao_material_gia (
  codigo_empresa integer,  -- company, or null for all
  codigo_familia integer,  -- material family
  classificacao varchar(2)  -- 'PR','ME','PA','PE','MC','BA'
);

CREATE TABLE torva_fis.configuracao_exercicio (
  id_configuracao_exercicio bigint NOT NULL,  -- fiscal-year configuration id
  codigo_empresa integer,  -- company code
  data_inicio date,  -- fiscal year start
  data_final date,  -- fiscal year end
  contador_nome varchar(100),  -- accountant name
  contador_cpf varchar(14),  -- accountant CPF
  contador_crc varchar(20),  -- accountant CRC
  contador_email varchar(100),  -- accountant e-mail
  contador_fone varchar(20),  -- accountant phone
  contador_uf varchar(2),  -- accountant state
  cnpj_escritorio_contabil varchar(18),  -- accounting office CNPJ
  cep_escritorio_contabil varchar(9),  -- accounting office postal code
  end_escritorio_contabil varchar(100),  -- accounting office address
  num_escritorio_contabil varchar(10),  -- accounting office number
  compl_escritorio_contabil varchar(60),  -- accounting office complement
  bairro_escritorio_contabil varchar(60),  -- accounting office district
  fone_escritorio_contabil varchar(20),  -- accounting office phone
  fax_escritorio_contabil varchar(20),  -- accounting office fax
  email_escritorio_contabil varchar(100),  -- accounting office e-mail
  PRIMARY KEY (id_configuracao_exercicio)
);

CREATE TABLE torva_fis.conta_contabil (
  codigo_conta_contabil bigint NOT NULL,  -- account id (kept in the assessment)
  conta varchar(30),  -- account number typed by the user
  descricao varchar(255),  -- description
  classificacao varchar(60),  -- classification (0500 COD_CTA; matched with COD_CTA_ITEM)
  grupo_contas varchar(2),  -- group ('01' assets, '04' expenses; 0500 COD_NAT_CC)
  tipo_classificacao varchar(1),  -- 'A', 'C', 'D' (DIEF)
  ativa smallint,  -- 1 active
  codigo_empresa integer,  -- owning company
  data_criacao date,  -- creation date (0500 DT_ALT)
  possui_filhos smallint,  -- 0 analytic account (0500 IND_CTA 'A'), else synthetic ('S')
  nivel integer,  -- level of the classification (0500 NIVEL)
  PRIMARY KEY (codigo_conta_contabil)
);

CREATE TABLE torva_fis.conta_corrente_ciap (
  id_bem bigint,  -- asset
  numero_parcela integer,  -- instalment number
  valor numeric(15,2),  -- instalment value
  data_referencia date,  -- reference date
  ativo smallint  -- 1 active, 0 after write-off
);

CREATE TABLE torva_fis.cte (
  sequencial_nota_saida bigint NOT NULL,  -- output document
  chave_acesso varchar(44),  -- CT-e key (D100 of 007)
  id_cidade_inicio_prestacao bigint,  -- service start city (TORVA_FIN.CIDADE)
  id_cidade_fim_prestacao bigint,  -- service end city
  data_emissao date,  -- CT-e issue date (GIA)
  situacao varchar(1),  -- 'C'/'G' left out (named as 'the CT-e's situation'; )
  PRIMARY KEY (sequencial_nota_saida)
);

CREATE TABLE torva_fis.despesas_contas_dief (
  codigo_conta_contabil bigint,  -- ledger account
  codigo_despesa_dief integer  -- link to PARAMETROS_DESPESAS_DIEF
);

CREATE TABLE torva_fis.dief_outras_obrigacoes (
  id_dief_outras_obrigacoes bigint NOT NULL,  -- DIEF revenue
  codigo integer,  -- revenue code (number)
  descricao varchar(255),  -- description
  PRIMARY KEY (id_dief_outras_obrigacoes)
);

CREATE TABLE torva_fis.empresa_historico_bancario_efd (
  codigo_empresa integer NOT NULL,  -- company code
  codigo_historico_bancario integer NOT NULL,  -- bank historic code that counts for 1601
  PRIMARY KEY (codigo_empresa, codigo_historico_bancario)
);

CREATE TABLE torva_fis.estoque_contas_dief (
  codigo_conta_contabil bigint,  -- ledger account
  codigo_estoque_dief integer  -- link
);

CREATE TABLE torva_fis.filial (
  id_filial bigint NOT NULL,  -- branch row id (DIEF branch list key 55; SALDO_ANTERIOR gets ID_FILIAL + 1)
  codigo_empresa integer,  -- head company
  codigo_empresa_filial integer,  -- the branch company
  codigo_filial integer,  -- branch code shown in the DIEF branch list
  coligada smallint,  -- 1 affiliated, 0 branch proper
  ativo smallint,  -- active
  PRIMARY KEY (id_filial)
);

CREATE TABLE torva_fis.genero_item (
  id_genero_item bigint NOT NULL,  -- item genre id
  codigo varchar(2),  -- 0200 COD_GEN
  PRIMARY KEY (id_genero_item)
);

CREATE TABLE torva_fis.historico_icms (
  id_historico_icms bigint NOT NULL,  -- historic code
  descricao varchar(255),  -- description
  tipo varchar(1),  -- 'D' debit, 'C' credit, 'E' deduction
  estorno smallint,  -- 1 reversal, 0 not
  extra_apuracao smallint,  -- 1 extra-assessment amounts (null read as 0)
  efd_gia smallint,  -- 1 = reported in the fiscal returns (EFD E111, GIA)
  dief smallint,  -- 1 = DIEF historic (GIA 02.10 takes EFD_GIA 1 and DIEF 0)
  codigo_subitem numeric(6,2),  -- GIA sub-item as a number (2.18 for 002.18); ×100 compared with the reimbursement tables
  descricao_fundamentacao_legal varchar(4000),  -- legal basis (GIA occurrence text, PGVAT 5800, lists)
  PRIMARY KEY (id_historico_icms)
);

CREATE TABLE torva_fis.historico_ipi (
  id_historico_ipi bigint NOT NULL,  -- IPI historic code
  descricao varchar(255),  -- description
  tipo varchar(1),  -- 'D','C','E'
  estorno smallint,  -- reversal flag
  codigo_subitem numeric(6,2),  -- shown in the lookup list
  descricao_fundamentacao_legal varchar(4000),  -- legal basis
  PRIMARY KEY (id_historico_ipi)
);

CREATE TABLE torva_fis.modelo_documento_efd (
  id_modelo_documento_efd bigint NOT NULL,  -- document model id (TORVA_FIS.MODELO_DOCUMENTO_EFD)
  codigo varchar(2),  -- EFD model code (COD_MOD)
  descricao varchar(255),  -- description
  eletronico smallint,  -- 1 enables the access key edit
  registro_efd varchar(4),  -- EFD register of the model's documents
  PRIMARY KEY (id_modelo_documento_efd)
);

CREATE TABLE torva_fis.observacao_livro (
  id_observacao_livro bigint NOT NULL,  -- observation id (COD_INF/COD_OBS from its last 6 digits)
  id_nota_fiscal bigint,  -- document (join "on the document"; column )
  descricao varchar(4000),  -- observation text (0460, C195, C855, C895)
  tipo_ajuste_observacao varchar(10),  -- kind of observation (the C195 query sorts by an observation sort key)
  PRIMARY KEY (id_observacao_livro)
);

CREATE TABLE torva_fis.pais (
  id_pais bigint NOT NULL,  -- country id
  codigo_siscomex varchar(3),  -- 1100 PAIS
  codigo_bacen varchar(5),  -- BACEN code (first 3 when no SISCOMEX; 0150 COD_PAIS, default "1058")
  codigo_pais varchar(5),  -- country code (layouts 003/004 1100)
  PRIMARY KEY (id_pais)
);

CREATE TABLE torva_fis.parametros_despesas_dief (
  codigo_despesa_dief integer NOT NULL,  -- DIEF expense code (ID of V_DESPESAS_DIEF)
  PRIMARY KEY (codigo_despesa_dief)
);

CREATE TABLE torva_fis.parametros_estoque_dief (
  codigo_estoque_dief integer NOT NULL,  -- DIEF stock code (ID of V_ESTOQUE_DIEF)
  PRIMARY KEY (codigo_estoque_dief)
);

CREATE TABLE torva_fis.parametro_dipam (
  id_parametro_livro bigint NOT NULL,  -- book parameter row
  sequencial_categoria_entrada bigint NOT NULL,  -- input category
  codigo_ipm varchar(10),  -- DIPAM code (1400 COD_ITEM_IPM)
  PRIMARY KEY (id_parametro_livro, sequencial_categoria_entrada)
);

CREATE TABLE torva_fis.parametro_livros (
  id_parametro_livro bigint NOT NULL,  -- book parameter row
  codigo_empresa integer,  -- company code
  id_tabela_obrigacao_feef bigint,  -- FEEF obligation
  id_tabela_obrigacao_fundersul bigint,  -- FUNDERSUL obligation (default '90' when no row)
  id_tabela_obrigacao_difal bigint,  -- DIFAL obligation
  codigo_receita_feef varchar(20),  -- FEEF revenue code
  codigo_receita_fundersul varchar(20),  -- default '910'
  codigo_receita_difal varchar(20),  -- DIFAL revenue code
  PRIMARY KEY (id_parametro_livro)
);

CREATE TABLE torva_fis.produto_sefaz_grf (
  codigo_material bigint NOT NULL,  -- material code
  codigo_produto_grf varchar(20),  -- GRF product code (Sintegra 88 E)
  PRIMARY KEY (codigo_material)
);

CREATE TABLE torva_fis.reducao_z (
  id_reducao_z bigint NOT NULL,  -- Z reduction
  sequencial_pdv bigint,  -- ECF equipment (TORVA_FIN.PDV)
  codigo_empresa integer,  -- company code
  data date,  -- day of the reduction
  contador_reinicio integer,  -- CRO
  contador_reducao_z integer,  -- CRZ
  numero_coo integer,  -- COO
  valor_grande_total numeric(17,2),  -- grand total (GT)
  valor_venda_bruta numeric(15,2),  -- gross sales
  PRIMARY KEY (id_reducao_z)
);

CREATE TABLE torva_fis.reducao_z_item (
  id_reducao_z bigint NOT NULL,
  id_tipo_totalizador_ecf bigint NOT NULL,  -- totaliser type
  valor_acumulado numeric(15,2),  -- C420 VLR_ACUM_TOT
  PRIMARY KEY (id_reducao_z, id_tipo_totalizador_ecf)
);

CREATE TABLE torva_fis.saldo_conta (
  codigo_conta_contabil bigint,  -- account
  data date,  -- (: "dated from S")
  id_filial bigint,  -- branch (null counted as 0)
  total_debito numeric(15,2),  -- total debit
  total_credito numeric(15,2)  -- total credit
);

CREATE TABLE torva_fis.substituto_tributario (
  uf varchar(2),  -- state
  inscricao_estadual varchar(20)  -- registration as substitute in that state (0015 IE_ST)
);

CREATE TABLE torva_fis.tabela_obrigacao_icms (
  id_tabela_obrigacao_icms bigint NOT NULL,  -- obligation code row (TORVA_FIS.TABELA_OBRIGACAO_ICMS)
  codigo_obrigacao varchar(3),  -- obligation code written to E116/E250/E316 COD_OR
  descricao varchar(255),  -- description
  PRIMARY KEY (id_tabela_obrigacao_icms)
);

CREATE TABLE torva_fis.tipo_item_efd (
  id_tipo_item_efd bigint NOT NULL,  -- EFD item type id
  codigo_tipo_efd varchar(2),  -- EFD item type '00'..'10','99' (0200 TIPO_ITEM)
  PRIMARY KEY (id_tipo_item_efd)
);

CREATE TABLE torva_fis.tipo_totalizador_ecf (
  id_tipo_totalizador_ecf bigint NOT NULL,  -- totaliser type
  codigo_totalizador varchar(7),  -- C420 COD_TOT_PAR
  descricao varchar(100),  -- description
  possui_carga_tributaria smallint,  -- totaliser carries tax
  PRIMARY KEY (id_tipo_totalizador_ecf)
);

CREATE TABLE torva_fis.tributacao_saida (
  sequencial_nota_saida bigint,  -- output document
  codigo_tipo_imposto integer,  -- 1 ICMS, 2 IPI, 5 IRRF, 6 social security, 11 ISSQN
  codigo_tipo_tributacao integer,  -- taxation type (1 taxed ...)
  codigo_natureza_operacao numeric(6,1),  -- CFOP
  base_calculo numeric(15,2),  -- tax base
  imposto_debitado numeric(15,2),  -- tax debited
  aliquota numeric(7,4),  -- rate
  aliquota_icms_corresp numeric(7,4)  -- corresponding ICMS rate
);

CREATE INDEX conta_contabil_classificacao ON torva_fis.conta_contabil (codigo_empresa, classificacao);
CREATE INDEX bem_empresa ON torva_fis.bem (codigo_empresa);
CREATE INDEX bem_item_entrada ON torva_fis.bem (sequencial_item_entrada);
CREATE INDEX conta_corrente_ciap_bem ON torva_fis.conta_corrente_ciap (id_bem, data_referencia);
CREATE INDEX observacao_livro_nota ON torva_fis.observacao_livro (id_nota_fiscal);
CREATE INDEX reducao_z_empresa ON torva_fis.reducao_z (codigo_empresa, data);
CREATE INDEX tributacao_saida_nota ON torva_fis.tributacao_saida (sequencial_nota_saida);
CREATE INDEX filial_empresa ON torva_fis.filial (codigo_empresa);
CREATE INDEX filial_empresa_filial ON torva_fis.filial (codigo_empresa_filial);
CREATE INDEX saldo_conta_conta ON torva_fis.saldo_conta (codigo_conta_contabil, data);
CREATE INDEX configuracao_exercicio_empresa ON torva_fis.configuracao_exercicio (codigo_empresa, data_inicio);
CREATE INDEX parametro_livros_empresa ON torva_fis.parametro_livros (codigo_empresa);
CREATE INDEX substituto_tributario_uf ON torva_fis.substituto_tributario (uf);
CREATE INDEX despesas_contas_dief_conta ON torva_fis.despesas_contas_dief (codigo_conta_contabil);
CREATE INDEX estoque_contas_dief_conta ON torva_fis.estoque_contas_dief (codigo_conta_contabil);

-- Voided CT-e number ranges are kept once, in TORVA_MAT.INUTILIZACAO_CTE; the newer layouts read
-- them under this name, by calendar date.
CREATE VIEW torva_fis.cte_inutilizacao AS
  SELECT codigo_empresa, data_criacao::date AS data_criacao, numero_inicial, numero_final, serie
  FROM torva_mat.inutilizacao_cte;

-- Accounting inconsistencies found for the error window's report, private to the connection.
CREATE TABLE torva_fis.inconsistencia_contabilizacao_sessao (
  sessao          text NOT NULL DEFAULT torva.chave_sessao(),
  codigo_empresa  integer,
  data            date,
  chave           varchar(60),
  especie         varchar(10),
  documento       varchar(20),
  descricao_erro  text
);
CREATE INDEX inconsistencia_contabilizacao_sessao_sessao ON torva_fis.inconsistencia_contabilizacao_sessao (sessao);
CREATE VIEW torva_fis.inconsistencia_contabilizacao AS
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
  FROM torva_fis.inconsistencia_contabilizacao_sessao
  WHERE sessao = torva.chave_sessao();

-- Establishment classification of register 0002 (EFD table 4.5.5).
CREATE VIEW torva_fis.v_efd_clas_estabelecimento (efd_clas_estab_ind, descricao) AS
  VALUES (0::smallint, 'Industrial - Transformação'::varchar(255)),
         (1::smallint, 'Industrial - Beneficiamento'),
         (2::smallint, 'Industrial - Montagem'),
         (3::smallint, 'Industrial - Acondicionamento ou Reacondicionamento'),
         (4::smallint, 'Industrial - Renovação ou Recondicionamento'),
         (5::smallint, 'Equiparado a industrial - Por opção'),
         (6::smallint, 'Equiparado a industrial - Importação Direta'),
         (7::smallint, 'Equiparado a industrial - Por lei específica'),
         (8::smallint, 'Equiparado a industrial - Não enquadrado nos códigos 05, 06 ou 07'),
         (9::smallint, 'Outros');

-- Expense lines of DIEF record 88-13 (ten codes, in file order).
CREATE VIEW torva_fis.v_despesas_dief (id, despesa) AS
  VALUES (1, 'Salários, ordenados e pró-labore'::varchar(255)),
         (2, 'Encargos sociais'),
         (3, 'Aluguéis'),
         (4, 'Energia elétrica'),
         (5, 'Água e esgoto'),
         (6, 'Comunicação'),
         (7, 'Combustíveis e lubrificantes'),
         (8, 'Fretes e carretos'),
         (9, 'Serviços de terceiros'),
         (10, 'Outras despesas');

-- Stock lines of DIEF records 88-14/88-15 (three codes; code 3 is left out of the totals).
CREATE VIEW torva_fis.v_estoque_dief (id, estoque) AS
  VALUES (1, 'Mercadorias para revenda'::varchar(255)),
         (2, 'Matérias-primas, produtos em elaboração e acabados'),
         (3, 'Mercadorias de terceiros em poder do contribuinte');
