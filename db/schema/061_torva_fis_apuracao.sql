-- The assessment tables (TORVA_FIS): the header APURACAO_ICMS and everything that hangs on it
-- (IPI, ST, DIFAL rows and items, adjustment documents, reimbursements, partial links, DIEF
-- annex III), the H010 inventory snapshot and the block-K production table. Deleting a header
-- deletes what hangs on it.

CREATE SEQUENCE torva_fis.sq_apuracao_icms;
CREATE SEQUENCE torva_fis.sq_apuracao_icms_item;
CREATE SEQUENCE torva_fis.sq_apuracao_icms_st;
CREATE SEQUENCE torva_fis.sq_apuracao_icms_st_item;
CREATE SEQUENCE torva_fis.sq_apuracao_ipi_item;
CREATE SEQUENCE torva_fis.sq_apuracao_difal;
CREATE SEQUENCE torva_fis.sq_apuracao_difal_item;
CREATE SEQUENCE torva_fis.sq_dief_anexo_iii;
CREATE SEQUENCE torva_fis.sq_hist_icms_docs;
CREATE SEQUENCE torva_fis.sq_hist_icms_doc_itens;
CREATE SEQUENCE torva_fis.sq_hist_icms_inf_adicional;
CREATE SEQUENCE torva_fis.sq_inventario_efd;
CREATE SEQUENCE torva_fis.sq_relaciona_apuracao_icms;
CREATE SEQUENCE torva_fis.sq_ressarcimento;

CREATE TABLE torva_fis.apuracao_difal (
  id_apuracao_difal bigint DEFAULT nextval('torva_fis.sq_apuracao_difal') NOT NULL,  -- state row id
  id_apuracao_icms bigint,  -- owning assessment
  uf varchar(2),  -- state
  origem varchar(1),  -- 'D' rate differential (DIFAL), 'F' poverty fund (FCP)
  valor_saida_difal numeric(15,2),  -- DIFAL debits
  valor_entrada_difal numeric(15,2),  -- DIFAL credits
  valor_saida_fcp numeric(15,2),  -- FCP debits
  valor_entrada_fcp numeric(15,2),  -- FCP credits
  saldo_credor_periodo_anterior numeric(15,2),  -- credit balance of the previous period
  valor_devolucao_difal numeric(15,2),  -- returns (written at closing)
  total_debito numeric(15,2),  -- total debit
  outro_debito numeric(15,2),  -- other debits
  total_credito numeric(15,2),  -- total credit
  outro_credito numeric(15,2),  -- other credits
  estorno_credito numeric(15,2),  -- reversal of credits
  estorno_debito numeric(15,2),  -- reversal of debits
  saldo_devedor numeric(15,2),  -- debtor balance
  imposto_recolher numeric(15,2),  -- tax to pay
  saldo_credor_transportar numeric(15,2),  -- credit balance carried forward
  deducao numeric(15,2),  -- deductions
  data_vencimento_recolher date,  -- due date (typed in the state panel)
  codigo_receita_efd varchar(20),  -- revenue code
  id_tabela_obrigacao_icms bigint,  -- obligation code row
  PRIMARY KEY (id_apuracao_difal)
);

CREATE TABLE torva_fis.apuracao_difal_item (
  id_apuracao_difal_item bigint DEFAULT nextval('torva_fis.sq_apuracao_difal_item') NOT NULL,  -- assessment DIFAL item id
  id_apuracao_difal bigint,  -- owning DIFAL/FCP row
  id_historico_icms bigint,  -- ICMS historic code
  valor numeric(15,2),  -- value
  observacao varchar(4000),  -- observation
  codigo_ajuste varchar(10),  -- EFD adjustment code
  PRIMARY KEY (id_apuracao_difal_item)
);

CREATE TABLE torva_fis.apuracao_icms (
  id_apuracao_icms bigint DEFAULT nextval('torva_fis.sq_apuracao_icms') NOT NULL,  -- assessment id; the IPI row shares it
  codigo_empresa integer,  -- company (TORVA_FIS.EMPRESA)
  tipo varchar(1),  -- 'P' own operations (principals and partials); 'S' assessment by tax substitution
  uf varchar(2),  -- state of an 'S' assessment; empty shown " <Todos>"
  ano integer,  -- year of DATA_INICIAL, set before the first save
  mes integer,  -- month of DATA_INICIAL
  data_inicial date,  -- period start (first day of month for principals; any day for partials)
  data_final date,  -- period end
  valor_saida numeric(15,2),  -- ICMS debits from outputs (frozen at closing from QryResumo)
  valor_entrada numeric(15,2),  -- ICMS credits from inputs
  estorno_credito numeric(15,2),  -- reversal of credits
  estorno_debito numeric(15,2),  -- reversal of debits
  saldo_credor_periodo_anterior numeric(15,2),  -- credit balance brought from the previous period
  deducao numeric(15,2),  -- deductions
  imposto_recolher numeric(15,2),  -- tax to pay
  saldo_credor_transportar numeric(15,2),  -- credit carried to the next period (read by the next month's summary)
  saldo_devedor numeric(15,2),  -- debtor balance
  total_debito numeric(15,2),  -- total debit
  total_credito numeric(15,2),  -- total credit
  valor_saida_subst numeric(15,2),  -- ST output value; zeroed on insert, otherwise unused
  valor_entrada_subst numeric(15,2),  -- ST input value; zeroed on insert, otherwise unused
  tipo_escrituracao smallint,  -- bookkeeping type; 0 on insert, copied to APURACAO_IPI
  numero_recibo_anterior varchar(60),  -- previous return receipt number
  atividade_preponderante smallint,
  efd_clas_estab_ind smallint,
  nome_contador varchar(100),  -- accountant name (0100)
  cpf_contador varchar(14),  -- accountant CPF, as text: leading zeros count
  crc_contador varchar(20),  -- accountant CRC; mandatory on save
  id_entidade_escritorio bigint,  -- accounting office: TORVA_VEN.ENTIDADE.ID_ENTIDADE of an active supplier
  usuario_apuracao varchar(30),  -- database user of the last generation step
  data_apuracao timestamp(0),  -- server time of the last generation step
  usuario_fechamento varchar(30),  -- closing user; null with DATA_FECHAMENTO null = open
  data_fechamento timestamp(0),  -- closing date-time (server)
  usuario_geracao_efd varchar(30),  -- EFD export stamp: user
  data_geracao_efd timestamp(0),  -- EFD export stamp: time
  usuario_geracao_sintegra varchar(30),  -- Sintegra export stamp: user
  data_geracao_sintegra timestamp(0),  -- Sintegra export stamp: server time
  usuario_geracao_gia varchar(30),  -- GIA export stamp: user
  data_geracao_gia timestamp(0),  -- GIA export stamp: server time
  usuario_geracao_dma varchar(30),  -- DMA export stamp: user
  data_geracao_dma timestamp(0),  -- DMA export stamp: server time
  usuario_geracao_dime varchar(30),  -- DIME export stamp: user
  data_geracao_dime timestamp(0),  -- DIME export stamp: server time
  usuario_geracao_pgvat varchar(30),  -- PGVAT export stamp: user
  data_geracao_pgvat timestamp(0),  -- PGVAT export stamp: server time
  usuario_geracao_dief varchar(30),  -- DIEF export stamp: user
  data_geracao_dief timestamp(0),  -- DIEF export stamp: workstation time (the one stamp not taken from the server)
  data_vencimento_recolher date,  -- ICMS due date (E116)
  codigo_receita_efd varchar(20),  -- ICMS revenue code (E116 COD_REC)
  id_tabela_obrigacao_icms bigint,  -- obligation code row (TORVA_FIS.TABELA_OBRIGACAO_ICMS; E116 COD_OR)
  utiliza_data_averbacao_1100 smallint,  -- 1100: 0 by bill-of-lading date, 1 by endorsement date
  considera_nota_cancelada_1100 smallint,  -- 1105/1110: 1 include cancelled/denied documents
  gera_bloco_1400 smallint,  -- register 1400 on/off; default copied from EMPRESA.GERA_BLOCO_1400
  gera_bloco_k smallint,  -- block K on/off; 1 locks H010 editing
  tipo_doc_bloco_k smallint,  -- block-K production records by 0 period, 1 day, 2 production order
  bloco_k_completo smallint,  -- 0 complete, 2 simplified, 1 balances only (K010 IND_TP_LEIAUTE)
  gera_registro_c197 smallint,  -- C197 presumed-credit lines switch (default 1)
  saida_credito_registro_e110 smallint,  -- outputs: automatic adjustment in other credits (E110), default 1
  saida_registro_e111 smallint,  -- outputs: write E111 (default 0)
  devolucao_saida_debito_e110 smallint,  -- returns: automatic adjustment in other debits (E110), default 1
  devolucao_saida_credito_e110 smallint,  -- returns: automatic adjustment in reversal of credits (E110), default 1
  devolucao_saida_e111 smallint,  -- returns: write E111 (default 1)
  id_historico_icms bigint,  -- historic code of the devolution adjustment; must be TIPO 'D', ESTORNO 0
  codigo_conta_contabil bigint,
  tipo_declaracao_dief varchar(2),  -- DIEF "01" normal, "02" substitute, "03" closing
  tipo_tributacao_imposto_dief smallint,  -- DIEF taxation 0-4
  forma_tributacao_imposto_dief smallint,  -- DIEF 1 cash, 2 accounting
  tipo_contribuinte_dief smallint,  -- DIEF contributor type 0-3
  troca_municipio_dief smallint,  -- DIEF change of municipality 0/1
  nome_contador_dief varchar(100),  -- DIEF accountant name
  cpf_contador_dief varchar(14),  -- DIEF accountant CPF
  crc_contador_dief varchar(20),  -- DIEF accountant CRC
  email_contador_dief varchar(100),  -- DIEF accountant e-mail
  telefone_contador_dief varchar(20),  -- DIEF accountant phone
  uf_contador_dief varchar(2),  -- DIEF accountant state
  gera_dados_ano_anterior smallint,  -- DIEF "Gera Dados do Ano Anterior" 0/1 (written by AtualizaDIEF)
  arquivo_dief bytea,  -- copy of the last generated DIEF file
  PRIMARY KEY (id_apuracao_icms)
);

CREATE TABLE torva_fis.apuracao_icms_item (
  id_apuracao_icms_item bigint DEFAULT nextval('torva_fis.sq_apuracao_icms_item') NOT NULL,  -- item id
  id_apuracao_icms bigint,  -- owning assessment
  id_historico_icms bigint,
  valor numeric(15,2),  -- adjustment value
  observacao varchar(4000),  -- observation (E111 DESCR_COMPL_AJ)
  origem varchar(1) DEFAULT 'M',  -- 'M' manual, 'F' FEEF, 'U' FUNDERSUL, 'I' FUNDEINFRA; null read as 'M' by most sums
  codigo_ajuste varchar(10),  -- EFD adjustment code (E111 COD_AJ_APUR); 3rd/4th characters tell the kind
  automatico smallint,
  id_apuracao_icms_item_parcial bigint,
  data_vencimento date,  -- due date of FUNDERSUL/FUNDEINFRA items
  tipo_ajuste varchar(2),  -- 'DA' rate differential, 'EG', 'DI', 'EC', 'RE', 'EP'; null read as 'CP'
  PRIMARY KEY (id_apuracao_icms_item)
);

CREATE TABLE torva_fis.apuracao_icms_st (
  id_apuracao_icms_st bigint DEFAULT nextval('torva_fis.sq_apuracao_icms_st') NOT NULL,  -- state row id
  id_apuracao_icms bigint,  -- owning assessment
  uf varchar(2),  -- state
  valor_saida numeric(15,2),  -- ST debits
  valor_entrada numeric(15,2),  -- ST credits
  saldo_credor_periodo_anterior numeric(15,2),  -- credit balance of the previous period
  valor_devolucao_icms_st numeric(15,2),  -- returns
  valor_icms_extra_apuracao_st numeric(15,2),  -- extra-assessment ST debits (E210 DEB_ESP_ST; added to E250 VL_OR)
  total_debito numeric(15,2),  -- total debit
  outro_debito numeric(15,2),  -- other debits
  total_credito numeric(15,2),  -- total credit
  outro_credito numeric(15,2),  -- other credits
  estorno_credito numeric(15,2),  -- reversal of credits
  estorno_debito numeric(15,2),  -- reversal of debits
  saldo_devedor numeric(15,2),  -- debtor balance
  imposto_recolher numeric(15,2),  -- tax to pay
  saldo_credor_transportar numeric(15,2),  -- credit balance carried forward
  deducao numeric(15,2),  -- deductions
  data_vencimento_recolher date,  -- due date (typed in the state panel)
  codigo_receita_efd varchar(20),  -- revenue code
  id_tabela_obrigacao_icms bigint,  -- obligation code row
  PRIMARY KEY (id_apuracao_icms_st)
);

CREATE TABLE torva_fis.apuracao_icms_st_item (
  id_apuracao_icms_st_item bigint DEFAULT nextval('torva_fis.sq_apuracao_icms_st_item') NOT NULL,  -- assessment ICMS ST item id
  id_apuracao_icms_st bigint,  -- owning state row
  id_apuracao_icms bigint,  -- the assessment owning the state row
  id_historico_icms bigint,  -- ICMS historic code
  valor numeric(15,2),  -- value
  observacao varchar(4000),  -- observation
  codigo_ajuste varchar(10),  -- EFD adjustment code
  PRIMARY KEY (id_apuracao_icms_st_item)
);

CREATE TABLE torva_fis.apuracao_ipi (
  id_apuracao_ipi bigint NOT NULL,  -- = the ICMS assessment id
  codigo_empresa integer NOT NULL,  -- company
  estorno_credito numeric(15,2),  -- from QryResumo ESTORNOS_CREDITO_IPI
  estorno_debito numeric(15,2),  -- ESTORNOS_DEBITO_IPI
  saldo_credor_periodo_anterior numeric(15,2),  -- SALDO_CREDOR_IPI
  deducao numeric(15,2),  -- DEDUCAO_IPI
  imposto_recolher numeric(15,2),  -- IMPOSTO_RECOLHER_IPI (may be negative)
  saldo_credor_transportar numeric(15,2),  -- SALDOCR_TRANS_SEGUINTE_IPI
  valor_saida numeric(15,2),  -- VALOR_IMPOSTO_IPI_DEBITO
  valor_entrada numeric(15,2),  -- VALOR_IMPOSTO_IPI_CREDITO
  saldo_devedor numeric(15,2),  -- SALDO_DEVEDOR_IPI
  total_debito numeric(15,2),  -- TOTAL_DEBITO_IMPOSTO_IPI
  total_credito numeric(15,2),  -- TOTAL_CREDITO_IMPOSTO_IPI
  ano integer,  -- year
  mes integer,  -- month
  data_inicial date,  -- bound as date-time
  data_final date,  -- period end
  tipo_escrituracao smallint,  -- bookkeeping type
  atividade_preponderante smallint,  -- main activity
  nome_contador varchar(100),  -- accountant name
  cpf_contador varchar(14),  -- accountant CPF, as text
  crc_contador varchar(20),  -- accountant CRC
  id_entidade_escritorio bigint,  -- accounting office (TORVA_VEN.ENTIDADE.ID_ENTIDADE)
  usuario_apuracao varchar(30),  -- user of the last generation
  data_apuracao date,  -- bound as a date without time (the ICMS header keeps the time)
  usuario_fechamento varchar(30),  -- closing user
  data_fechamento timestamp(0),  -- null bound as a null date
  PRIMARY KEY (id_apuracao_ipi, codigo_empresa)
);

CREATE TABLE torva_fis.apuracao_ipi_item (
  id_apuracao_ipi_item bigint DEFAULT nextval('torva_fis.sq_apuracao_ipi_item') NOT NULL,  -- assessment IPI item id
  id_apuracao_ipi bigint,  -- owning IPI assessment
  id_historico_ipi bigint,  -- historic code (TORVA_FIS.HISTORICO_IPI)
  valor numeric(15,2),  -- value
  observacao varchar(4000),  -- observation
  codigo_ajuste varchar(10),  -- E530 COD_AJ
  PRIMARY KEY (id_apuracao_ipi_item)
);

CREATE TABLE torva_fis.dief_anexo_iii (
  id_dief_anexo_iii bigint DEFAULT nextval('torva_fis.sq_dief_anexo_iii') NOT NULL,  -- annex III item id
  id_apuracao_icms bigint,  -- assessment
  id_dief_outras_obrigacoes bigint,  -- revenue (DIEF_OUTRAS_OBRIGACOES)
  valor numeric(15,2),  -- ICMS value
  ressarcimento numeric(15,2),  -- reimbursement/compensation (0 when null)
  valor_total numeric(15,2),  -- VALOR − RESSARCIMENTO
  PRIMARY KEY (id_dief_anexo_iii)
);

CREATE TABLE torva_fis.historico_icms_doc (
  id_historico_icms_doc bigint DEFAULT nextval('torva_fis.sq_hist_icms_docs') NOT NULL,  -- adjustment document id
  id_apuracao_icms_item bigint,  -- adjustment entry
  tipo varchar(1),  -- 'E' input (default) / 'S' output
  numero_documento bigint,  -- document number (> 0)
  id_entidade_emitente bigint,  -- issuer/recipient, TORVA_VEN.ENTIDADE.ID_ENTIDADE
  serie varchar(4),  -- series
  subserie varchar(3),  -- sub-series
  modelo bigint,  -- model id = TORVA_FIS.MODELO_DOCUMENTO_EFD.ID_MODELO_DOCUMENTO_EFD (not the model code)
  emissao date,  -- issue date (today for a new row)
  chave_acesso varchar(44),  -- electronic document key
  PRIMARY KEY (id_historico_icms_doc)
);

CREATE TABLE torva_fis.historico_icms_doc_itens (
  id_doc_item bigint DEFAULT nextval('torva_fis.sq_hist_icms_doc_itens') NOT NULL,  -- document item id
  id_historico_icms_doc bigint,  -- document
  codigo_material bigint,  -- material (SITUACAO not 'B'), once per document
  valor_ajuste numeric(15,2),  -- share of the adjustment (> 0; sum ≤ entry value; null until typed; E113 VL_AJ_ITEM)
  PRIMARY KEY (id_doc_item)
);

CREATE TABLE torva_fis.historico_icms_inf_adicionais (
  id_hist_icms_adicionais bigint DEFAULT nextval('torva_fis.sq_hist_icms_inf_adicional') NOT NULL,  -- additional-information id
  id_apuracao_icms_item bigint,  -- adjustment entry
  documento_arrecadacao varchar(60),  -- collection document number (E112 NUM_DA)
  numero_processo varchar(60),  -- process number (E112 NUM_PROC)
  origem_processo smallint,  -- 0 Sefaz (default), 1 federal court, 2 state court, 9 other (E112 IND_PROC)
  descricao varchar(4000),  -- short process description (E112 PROC)
  descricao_complementar varchar(4000),  -- complement (E112 TXT_COMPL)
  PRIMARY KEY (id_hist_icms_adicionais)
);

CREATE TABLE torva_fis.relacionamento_apuracao_icms (
  id_relacionamento_apuracao bigint DEFAULT nextval('torva_fis.sq_relaciona_apuracao_icms') NOT NULL,  -- link id
  id_apuracao_icms_parcial bigint,  -- the partial assessment
  id_apuracao_icms_principal bigint,  -- its principal
  PRIMARY KEY (id_relacionamento_apuracao)
);

CREATE TABLE torva_fis.ressarcimento (
  id_ressarcimento bigint DEFAULT nextval('torva_fis.sq_ressarcimento') NOT NULL,  -- reimbursement row id
  id_apuracao_icms_item bigint,  -- adjustment entry
  tipo_tabela varchar(3),  -- 'Q25', 'Q26', 'Q27', 'Q28' (GIA CR 25-28), chosen by the historic's sub-item
  ie varchar(20),  -- state registration
  nota_fiscal varchar(20),  -- invoice number
  data_inicial date,  -- period start
  data_final date,  -- period end
  valor numeric(15,2),  -- value
  codigo_autorizacao varchar(60),  -- authorization code (Q28)
  PRIMARY KEY (id_ressarcimento)
);

CREATE TABLE torva_fis.bloco_k230 (
  id_tabela_pcp bigint,  -- production control order
  numero_op varchar(30),  -- K230 order number
  codigo_produto varchar(30),  -- produced item
  codigo_empresa integer,
  id_apuracao_icms bigint,
  data_inicial date,  -- period start
  data_final date,  -- period end
  dt_ini_op date,
  dt_fin_op date,
  cod_item varchar(60),
  qtde numeric(15,4),
  miudos smallint  -- 1 = offal production
);

CREATE TABLE torva_fis.inventario_efd (
  id_inventario_efd bigint DEFAULT nextval('torva_fis.sq_inventario_efd') NOT NULL,  -- row id
  empresa varchar(10),  -- company code as decimal text ("1"); compared with LIKE on delete, = on read
  data_inicial date,  -- period start (truncated)
  data_final date,  -- period end
  data_base date,  -- inventory base date
  cod_item varchar(60),  -- item code: product code, or "M"+material code (002/003: "P"+product code)
  descricao varchar(200),  -- description (a rebuild stores ≤ 200)
  unid varchar(6),  -- unit (trimmed)
  qtd numeric(15,3),  -- quantity (truncated to 3 decimals)
  vl_unit numeric(15,6),  -- unit value (truncated to 6 decimals)
  vl_item numeric(15,2),  -- item value; may be null (readers use QTD × VL_UNIT rounded to 2)
  ind_prop smallint,
  cod_part varchar(20),  -- third party entity id as text (layouts 013+)
  codigo_almoxarifado varchar(20),  -- warehouse code as text (layouts 013+)
  PRIMARY KEY (id_inventario_efd)
);

-- Ownership: a child row goes with its owner.
ALTER TABLE torva_fis.apuracao_icms
  ADD FOREIGN KEY (codigo_empresa) REFERENCES torva_fis.empresa,
  ADD CHECK (tipo IN ('P', 'S'));
ALTER TABLE torva_fis.apuracao_icms_item
  ADD FOREIGN KEY (id_apuracao_icms) REFERENCES torva_fis.apuracao_icms ON DELETE CASCADE,
  -- a principal's copy of a partial's item goes with the original
  ADD FOREIGN KEY (id_apuracao_icms_item_parcial) REFERENCES torva_fis.apuracao_icms_item ON DELETE CASCADE;
ALTER TABLE torva_fis.apuracao_ipi
  ADD FOREIGN KEY (id_apuracao_ipi) REFERENCES torva_fis.apuracao_icms ON DELETE CASCADE;
-- IPI items may be typed before the generation writes the IPI row, so they hang on the header.
ALTER TABLE torva_fis.apuracao_ipi_item
  ADD FOREIGN KEY (id_apuracao_ipi) REFERENCES torva_fis.apuracao_icms ON DELETE CASCADE;
ALTER TABLE torva_fis.apuracao_icms_st
  ADD FOREIGN KEY (id_apuracao_icms) REFERENCES torva_fis.apuracao_icms ON DELETE CASCADE;
ALTER TABLE torva_fis.apuracao_icms_st_item
  ADD FOREIGN KEY (id_apuracao_icms_st) REFERENCES torva_fis.apuracao_icms_st ON DELETE CASCADE,
  ADD FOREIGN KEY (id_apuracao_icms) REFERENCES torva_fis.apuracao_icms ON DELETE CASCADE;
ALTER TABLE torva_fis.apuracao_difal
  ADD FOREIGN KEY (id_apuracao_icms) REFERENCES torva_fis.apuracao_icms ON DELETE CASCADE;
ALTER TABLE torva_fis.apuracao_difal_item
  ADD FOREIGN KEY (id_apuracao_difal) REFERENCES torva_fis.apuracao_difal ON DELETE CASCADE;
ALTER TABLE torva_fis.relacionamento_apuracao_icms
  ADD UNIQUE (id_apuracao_icms_parcial),
  ADD FOREIGN KEY (id_apuracao_icms_parcial) REFERENCES torva_fis.apuracao_icms ON DELETE CASCADE,
  ADD FOREIGN KEY (id_apuracao_icms_principal) REFERENCES torva_fis.apuracao_icms ON DELETE CASCADE;
ALTER TABLE torva_fis.ressarcimento
  ADD FOREIGN KEY (id_apuracao_icms_item) REFERENCES torva_fis.apuracao_icms_item ON DELETE CASCADE;
ALTER TABLE torva_fis.historico_icms_inf_adicionais
  ADD FOREIGN KEY (id_apuracao_icms_item) REFERENCES torva_fis.apuracao_icms_item ON DELETE CASCADE;
ALTER TABLE torva_fis.historico_icms_doc
  ADD FOREIGN KEY (id_apuracao_icms_item) REFERENCES torva_fis.apuracao_icms_item ON DELETE CASCADE;
ALTER TABLE torva_fis.historico_icms_doc_itens
  ADD UNIQUE (id_historico_icms_doc, codigo_material),
  ADD FOREIGN KEY (id_historico_icms_doc) REFERENCES torva_fis.historico_icms_doc ON DELETE CASCADE;
ALTER TABLE torva_fis.dief_anexo_iii
  ADD UNIQUE (id_apuracao_icms, id_dief_outras_obrigacoes),
  ADD FOREIGN KEY (id_apuracao_icms) REFERENCES torva_fis.apuracao_icms ON DELETE CASCADE;
-- Document adjustments written for an assessment at closing, and the payables of a partial.
ALTER TABLE torva_nfe.nota_fiscal_ajuste
  ADD FOREIGN KEY (id_apuracao_icms) REFERENCES torva_fis.apuracao_icms ON DELETE CASCADE;
ALTER TABLE torva_fin.titulo_pagar
  ADD FOREIGN KEY (id_apuracao_icms) REFERENCES torva_fis.apuracao_icms ON DELETE CASCADE;

CREATE INDEX apuracao_icms_periodo ON torva_fis.apuracao_icms (codigo_empresa, data_inicial);
CREATE INDEX apuracao_icms_item_apuracao ON torva_fis.apuracao_icms_item (id_apuracao_icms);
CREATE INDEX apuracao_icms_item_parcial ON torva_fis.apuracao_icms_item (id_apuracao_icms_item_parcial);
CREATE INDEX apuracao_ipi_periodo ON torva_fis.apuracao_ipi (codigo_empresa, data_inicial);
CREATE INDEX apuracao_ipi_item_apuracao ON torva_fis.apuracao_ipi_item (id_apuracao_ipi);
CREATE INDEX apuracao_icms_st_apuracao ON torva_fis.apuracao_icms_st (id_apuracao_icms);
CREATE INDEX apuracao_icms_st_item_st ON torva_fis.apuracao_icms_st_item (id_apuracao_icms_st);
CREATE INDEX apuracao_icms_st_item_apuracao ON torva_fis.apuracao_icms_st_item (id_apuracao_icms);
CREATE INDEX apuracao_difal_apuracao ON torva_fis.apuracao_difal (id_apuracao_icms);
CREATE INDEX apuracao_difal_item_difal ON torva_fis.apuracao_difal_item (id_apuracao_difal);
CREATE INDEX relacionamento_apuracao_icms_principal ON torva_fis.relacionamento_apuracao_icms (id_apuracao_icms_principal);
CREATE INDEX ressarcimento_item ON torva_fis.ressarcimento (id_apuracao_icms_item);
CREATE INDEX historico_icms_inf_adicionais_item ON torva_fis.historico_icms_inf_adicionais (id_apuracao_icms_item);
CREATE INDEX historico_icms_doc_item ON torva_fis.historico_icms_doc (id_apuracao_icms_item);
-- A snapshot is (EMPRESA, DATA_INICIAL, DATA_FINAL, DATA_BASE); deletes match EMPRESA with LIKE.
CREATE INDEX inventario_efd_snapshot ON torva_fis.inventario_efd (empresa varchar_pattern_ops, data_inicial, data_final, data_base);
CREATE INDEX bloco_k230_periodo ON torva_fis.bloco_k230 (codigo_empresa, data_inicial, data_final);
CREATE INDEX bloco_k230_ordem ON torva_fis.bloco_k230 (numero_op, codigo_produto);

ALTER SEQUENCE torva_fis.sq_apuracao_icms OWNED BY torva_fis.apuracao_icms.id_apuracao_icms;
