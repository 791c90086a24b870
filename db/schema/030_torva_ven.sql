-- Sales tables of the suite (TORVA_VEN): persons, products, categories, export data.
-- The module writes only the presumed-credit codes of ITEM_SAIDA_PRODUTO.

CREATE TABLE torva_ven.categoria_ajustes_efd (
  sequencial_categoria_pedido bigint,  -- order category
  finalidade varchar(2),  -- 'FI' FUNDEINFRA
  uf varchar(2),  -- state
  id_historico_icms bigint,  -- ICMS historic code
  codigo_ajuste_doc_fiscal varchar(10)  -- document adjustment code
);

CREATE TABLE torva_ven.categoria_pedido (
  sequencial_categoria_pedido bigint NOT NULL,  -- output (order) category key
  livro_fiscal smallint,  -- 1 = goes to the fiscal books
  id_modelo_documento_efd bigint,  -- document model id (TORVA_FIS.MODELO_DOCUMENTO_EFD)
  nota_complemento smallint,  -- complement-invoice flag
  isenta_valor_contabil smallint,  -- leave out of accounting values
  registro_54 smallint,  -- Sintegra/DIME 54 switch
  tipo_registro_54 varchar(1),  -- Sintegra record 54 line type
  efd_registro0015 smallint,
  efd_registro0150 smallint,
  efd_registro0190 smallint,
  efd_registro0200 smallint,
  efd_registro0220 smallint,
  efd_registro0400 smallint,
  efd_registro0450 smallint,
  efd_registro0460 smallint,
  efd_registroc100 smallint,
  efd_registroc110 smallint,
  efd_registroc113 smallint,
  efd_registroc114 smallint,
  efd_registroc115 smallint,
  efd_registroc120 smallint,
  efd_registroc130 smallint,
  efd_registroc140 smallint,
  efd_registroc141 smallint,
  efd_registroc160 smallint,
  efd_registroc170 smallint,
  efd_registroc172 smallint,
  efd_registroc176 smallint,
  efd_registroc190 smallint,
  efd_registroc300 smallint,
  efd_registroc310 smallint,
  efd_registroc320 smallint,
  efd_registroc321 smallint,
  efd_registroc350 smallint,
  efd_registroc370 smallint,
  efd_registroc390 smallint,
  efd_registroc400 smallint,
  efd_registroc500 smallint,
  efd_registroc510 smallint,
  efd_registroc590 smallint,
  efd_registrod100 smallint,
  efd_registrod110 smallint,
  efd_registrod120 smallint,
  efd_registrod130 smallint,
  efd_registrod160 smallint,
  efd_registrod162 smallint,
  efd_registrod190 smallint,
  efd_registrod500 smallint,
  efd_registrod510 smallint,
  efd_registrod590 smallint,
  efd_registro1105 smallint,
  efd_registro1400 smallint,
  operacao varchar(10),  -- category operation (Sintegra)
  sub_operacao varchar(10),  -- sub-operation; 'exp' = export
  imprime_nota_devolucao smallint,  -- return invoices
  incide_ipi smallint,  -- IPI applies
  registro_50 smallint,
  registro_51 smallint,
  registro_53 smallint,
  registro_61 smallint,
  registro_70 smallint,
  registro_71 smallint,
  registro_74 smallint,
  registro_75 smallint,
  registro_76 smallint,
  registro_77 smallint,
  registro_85 smallint,
  registro_86 smallint,
  registro_88 smallint,
  registro_88st smallint,
  registro_88_grf smallint,
  tipo_registro_75 varchar(1),
  tipo_registro_76 varchar(1),
  tipo_registro_77 varchar(1),
  tipo_registro_88 varchar(2),
  PRIMARY KEY (sequencial_categoria_pedido)
);

CREATE TABLE torva_ven.container (
  id_container bigint NOT NULL,  -- container
  id_invoice bigint,  -- export invoice
  sequencial_pedido bigint,  -- order key
  numero_re varchar(60),  -- export registration number
  PRIMARY KEY (id_container)
);

CREATE TABLE torva_ven.container_export_indireta (
  id_container bigint,  -- container
  sequencial_nota_entrada bigint,  -- input document key (TORVA_MAT.NOTA_ENTRADA)
  exportacao_indireta smallint,  -- export indirect
  codigo_fornecedor_ind bigint  -- indirect-export supplier
);

CREATE TABLE torva_ven.container_produto (
  id_container bigint,  -- container
  sequencial_pedido bigint  -- order key
);

CREATE TABLE torva_ven.conta_corrente_produto (
  seq_conta_corrente_entrada bigint NOT NULL,  -- entry posting key
  data_saldo date,  -- posting date
  quantidade numeric(15,4),  -- quantity
  quantidade2 numeric(15,4),  -- second quantity
  codigo_almoxarifado varchar(60),  -- warehouse
  sequencial_produto bigint,  -- product posted
  PRIMARY KEY (seq_conta_corrente_entrada)
);

CREATE TABLE torva_ven.entidade (
  id_entidade bigint NOT NULL,  -- entity id (TORVA_VEN.ENTIDADE)
  codigo_entidade bigint,  -- entity code (the list query joins the accounting office on it)
  nome varchar(255),  -- name
  fantasia varchar(255),  -- trade name
  cpf_cnpj varchar(18),  -- CPF or CNPJ
  rg_inscricao varchar(20),  -- state registration / RG
  uf varchar(2),  -- state
  tipo_entidade varchar(1),  -- 'J' legal, 'F' natural, 'E' foreign
  ramo_atividade varchar(10),  -- activity branch ('TRAN')
  cep varchar(100),  -- postal code
  endereco varchar(255),  -- street address
  numero varchar(60),  -- house number
  bairro varchar(100),  -- district
  fone varchar(100),  -- phone
  e_mail varchar(100),  -- e-mail
  id_pais bigint,  -- country (0150 COD_PAIS; described)
  simples_nacional smallint,  -- 1 = in the Simples Nacional
  suframa varchar(20),
  data_validade_suframa date,
  PRIMARY KEY (id_entidade)
);

CREATE TABLE torva_ven.invoice (
  id_invoice bigint NOT NULL,  -- export invoice
  id_ordem_venda bigint,  -- sales order
  tipo_declaracao_exp smallint,  -- 1100 IND_DOC
  numero_declaracao_exp varchar(20),  -- export declaration number
  data_declaracao_exp date,  -- export declaration date
  numero_re varchar(20),  -- export registration
  data_bl date,  -- bill-of-lading date
  numero_bl varchar(20),  -- bill-of-lading number
  data_averbacao_sd date,  -- endorsement date
  numero_sd varchar(20),  -- SD number
  data_sd date,  -- SD date
  data_aprovacao_documento date,  -- document approval date
  PRIMARY KEY (id_invoice)
);

CREATE TABLE torva_ven.item_pedido (
  id_item_pedido bigint,  -- order item
  sequencial_pedido bigint,  -- order key
  seq_conta_corrente_entrada bigint  -- entry posting (TORVA_VEN.CONTA_CORRENTE_PRODUTO)
);

CREATE TABLE torva_ven.item_pedido_lote (
  id_item_pedido bigint,  -- order item
  sequencial_produto bigint,  -- product of the batch shipped
  peso numeric(15,4)  -- weight
);

CREATE TABLE torva_ven.item_saida_produto (
  id_item_nota bigint NOT NULL,  -- invoice item id
  quantidade numeric(15,4),  -- quantity
  peso numeric(15,4),  -- weight
  valor_unitario numeric(15,2),  -- unit value
  valor_ipi numeric(15,2),  -- IPI value
  aliquota_icms numeric(15,4),  -- ICMS rate
  valor_icms_nfe numeric(15,2),  -- ICMS value of the NF-e item
  base_calculo_icms_st numeric(15,2),  -- ICMS ST base
  cod_ajuste_credito_presumido varchar(10),  -- presumed-credit document adjustment code
  id_historico_cred_presumido bigint,  -- presumed-credit historic code
  cod_ajuste_presumido_apuracao varchar(10),  -- presumed-credit assessment adjustment code
  cod_ajuste_icms_desonerado varchar(10),  -- exempted-ICMS adjustment code
  PRIMARY KEY (id_item_nota)
);

CREATE TABLE torva_ven.ordem_venda (
  id_ordem_venda bigint NOT NULL,  -- sales order
  pais_destino bigint,  -- destination country (TORVA_FIS.PAIS.ID_PAIS)
  codigo_empresa integer,  -- company code
  id_indice bigint,  -- currency (TORVA_FIN.INDICE; )
  PRIMARY KEY (id_ordem_venda)
);

CREATE TABLE torva_ven.parametros (
  codigo_empresa integer NOT NULL,  -- company code
  recolhimento_fundeinfra varchar(1),  -- 'A' with GERAR_CONTRIBUICAO_FUNDEINFRA 1 enables FUNDEINFRA
  gerar_contribuicao_fundeinfra smallint,  -- null read as 0
  tabela_preco_estoque bigint,  -- stock price table (Sintegra 74)
  serie varchar(10),  -- series
  serie_devolucao_entrada varchar(10),  -- series of input returns
  serie_dev_materia_prima varchar(10),  -- series of raw-material returns
  serie_nfse varchar(10),  -- series of service invoices
  serie_materia_prima varchar(10),  -- series of raw-material notes
  serie_devolucao_saida varchar(10),  -- series of output returns
  PRIMARY KEY (codigo_empresa)
);

CREATE TABLE torva_ven.parametros_nfe_contingencia (
  id_param_nfe_contingencia bigint NOT NULL,  -- contingency parameter
  numero_autorizacao varchar(20),  -- 1700 NUM_AUT ("0" when none)
  PRIMARY KEY (id_param_nfe_contingencia)
);

CREATE TABLE torva_ven.pedido (
  sequencial_pedido bigint NOT NULL,  -- order key
  situacao varchar(1),  -- 'F' invoiced/closed (exports)
  sequencial_local_entrega bigint,  -- delivery place (C115)
  PRIMARY KEY (sequencial_pedido)
);

CREATE TABLE torva_ven.produto (
  sequencial_produto bigint NOT NULL,  -- product key
  codigo_produto varchar(30),  -- product code (item code)
  codigo_material bigint,  -- material code
  principal smallint,  -- 1 = principal product of its material
  descricao varchar(4000),  -- description
  descricao_faturamento varchar(4000),  -- billing description
  descricao_exportacao varchar(4000),  -- export description
  codigo_barra varchar(60),  -- bar code
  codigo_unidade_medida varchar(6),  -- unit of measure
  codigo_unidade_peso varchar(6),  -- weight unit
  tipo_unidade_medida varchar(10),  -- unit type
  id_ficha_tecnica bigint,  -- technical sheet
  id_grupo_materia_prima bigint,  -- raw-material group (TORVA_PCP.GRUPO_MATERIA_PRIMA)
  peso_liquido numeric(15,4),  -- net weight
  movimentacao_producao varchar(1),  -- 'M' (block K)
  data_criacao timestamp(0),  -- creation date
  codigo_cest varchar(9),  -- CEST of the item (0200)
  id_classificacao_fiscal bigint,  -- fiscal classification (NCM) id
  PRIMARY KEY (sequencial_produto)
);

CREATE TABLE torva_ven.tabela_preco (
  sequencial_tabela_preco bigint NOT NULL,  -- price table key
  numero_tabela integer,  -- table number typed by the user
  descricao varchar(4000),  -- description
  cancelado smallint,  -- cancelled tables are not offered
  PRIMARY KEY (sequencial_tabela_preco)
);

CREATE TABLE torva_ven.transportadora (
  cgc varchar(18),  -- CNPJ/CPF
  uf varchar(2),  -- state
  inscricao_estadual varchar(20),  -- state registration
  placa_veiculo varchar(100),  -- vehicle plate
  uf_placa varchar(2)  -- state of the plate
);

-- Prices of a price table, each valid from its date on.
CREATE TABLE torva_ven.item_tabela_preco (
  sequencial_tabela_preco  bigint NOT NULL REFERENCES torva_ven.tabela_preco ON DELETE CASCADE,
  sequencial_produto       bigint NOT NULL,
  data_vigencia            date NOT NULL,
  preco                    numeric(15,6),
  PRIMARY KEY (sequencial_tabela_preco, sequencial_produto, data_vigencia)
);

CREATE INDEX entidade_codigo ON torva_ven.entidade (codigo_entidade);
-- EFD 1601 (Q_Registro1601): the intermediary's entity by the digits of its CNPJ, per card
-- receipt; the expression is torva.so_numero(cpf_cnpj) as the planner inlines it.
CREATE INDEX entidade_cpf_cnpj_digitos ON torva_ven.entidade ((nullif(regexp_replace(cpf_cnpj, '[^0-9]', '', 'g'), '')));
CREATE INDEX produto_codigo ON torva_ven.produto (codigo_produto);
CREATE INDEX produto_material ON torva_ven.produto (codigo_material);
CREATE INDEX container_pedido ON torva_ven.container (sequencial_pedido);
CREATE INDEX container_invoice ON torva_ven.container (id_invoice);
CREATE INDEX container_export_indireta_container ON torva_ven.container_export_indireta (id_container);
CREATE INDEX item_pedido_pedido ON torva_ven.item_pedido (sequencial_pedido);
CREATE INDEX categoria_ajustes_efd_categoria ON torva_ven.categoria_ajustes_efd (sequencial_categoria_pedido);
