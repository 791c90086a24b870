-- Materials and stock tables of the suite (TORVA_MAT): input and output documents on the stock
-- side, materials, warehouses, the stock ledger and voided number ranges. The module writes only
-- the presumed-credit codes of ITEM_ENTRADA and ITEM_NOTA_SERVICO.

CREATE TABLE torva_mat.almoxarifado (
  codigo_almoxarifado varchar(60) NOT NULL,  -- warehouse code
  codigo_empresa integer,  -- company code
  terceiros smallint,  -- warehouse of/for third parties (IND_PROP)
  id_entidade_relacionada bigint,  -- related entity (H010 COD_PART)
  PRIMARY KEY (codigo_almoxarifado)
);

CREATE TABLE torva_mat.categoria_nota_entrada (
  sequencial_categoria_entrada bigint NOT NULL,  -- input category key
  livro_fiscal smallint,  -- 1 = goes to the fiscal books
  id_modelo_documento_efd bigint,  -- document model id (TORVA_FIS.MODELO_DOCUMENTO_EFD)
  codigo_ajuste_dif_aliquota varchar(10),  -- rate-differential adjustment code (C197/E110/E116 fallback)
  isenta_valor_contabil smallint,  -- leave out of accounting values
  imprime_nota_devolucao smallint,  -- return-invoice flag
  importacao smallint,  -- import flag
  registro_88_grf smallint,  -- Sintegra 88 GRF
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
  nota_complemento smallint,  -- complement invoices
  incide_ipi smallint,  -- IPI applies
  registro_50 smallint,
  registro_51 smallint,
  registro_53 smallint,
  registro_54 smallint,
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
  tipo_registro_54 varchar(1),
  tipo_registro_75 varchar(1),
  tipo_registro_76 varchar(1),
  tipo_registro_77 varchar(1),
  tipo_registro_88 varchar(2),
  PRIMARY KEY (sequencial_categoria_entrada)
);

CREATE TABLE torva_mat.conta_corrente_estoque (
  quantidade numeric(15,4),  -- quantity
  codigo_material bigint,  -- material code
  id_acerto bigint,  -- livestock settlement of a raw-material transformation
  id_lote_abate_preco bigint,  -- slaughter-batch price of that transformation
  id_item_entrada_composto bigint,  -- composed input item the posting enters
  data_saldo date,  -- posting date
  tipo varchar(1),  -- 'E'/'S'
  id_conta_corrente_estoque bigserial,  -- posting id; orders postings of one day
  codigo_almoxarifado varchar(60),  -- warehouse (its company is the posting's company)
  peso numeric(15,4),  -- weight moved
  valor_unitario numeric(15,6)  -- unit cost of an entry; null = at the current average
);

CREATE TABLE torva_mat.conversao_unidade (
  codigo_material bigint NOT NULL,  -- material code
  unidade_medida_conversao varchar(6) NOT NULL,  -- 0220 UNID_CONV
  fator_conversao numeric(15,6),  -- 0220 FAT_CONV
  PRIMARY KEY (codigo_material, unidade_medida_conversao)
);

CREATE TABLE torva_mat.entrada_nota_devolucao (
);

CREATE TABLE torva_mat.estado (
  uf varchar(2) NOT NULL,  -- state
  codigo_uf_gia integer,  -- GIA state code (9, 11, 26 special)
  codigo_regiao_uf varchar(2),  -- region ('DE' inside the state)
  PRIMARY KEY (uf)
);

CREATE TABLE torva_mat.estoque (
  codigo_material bigint NOT NULL,  -- material code
  codigo_almoxarifado varchar(60) NOT NULL,  -- warehouse code
  PRIMARY KEY (codigo_material, codigo_almoxarifado)
);

CREATE TABLE torva_mat.familia (
  codigo_familia integer NOT NULL,  -- family code
  imprime_inventario smallint,  -- 1 = printed in the inventory (block H)
  PRIMARY KEY (codigo_familia)
);

CREATE TABLE torva_mat.fornecedor (
  codigo_fornecedor integer NOT NULL,  -- supplier code
  id_entidade bigint,  -- entity id (TORVA_VEN.ENTIDADE)
  razao_social varchar(255),  -- legal name
  tipo_pessoa varchar(10),  -- person type ('J'/'F')
  cgc varchar(18),  -- CNPJ/CPF
  inscricao_estadual varchar(20),  -- state registration
  cep varchar(100),  -- postal code
  endereco varchar(255),  -- street address
  numero varchar(60),  -- house number
  bairro varchar(100),  -- district
  uf varchar(2),  -- state
  situacao varchar(1),  -- 'A' active (accounting office check)
  PRIMARY KEY (codigo_fornecedor)
);

CREATE TABLE torva_mat.inutilizacao_cte (
  codigo_empresa integer,  -- company code
  data_criacao timestamp(0),  -- creation date
  numero_inicial integer,  -- first number of the range
  numero_final integer,  -- last number of the range
  serie varchar(10)
);

CREATE TABLE torva_mat.inutilizacao_nfe (
  codigo_empresa integer,  -- company code
  data_criacao timestamp(0),  -- creation date
  numero_inicial integer,  -- first number of the range
  numero_final integer,  -- last number of the range
  serie varchar(10),
  indicador_operacao smallint  -- 0 input, 1 output; null = unknown
);

CREATE TABLE torva_mat.item_entrada (
  sequencial_item_entrada bigint NOT NULL,  -- input item key
  sequencial_nota_entrada bigint,  -- input document key (TORVA_MAT.NOTA_ENTRADA)
  id_item_nota bigint,  -- invoice item id
  codigo_material bigint,  -- material code
  quantidade numeric(15,4),  -- quantity
  aplicacao_direta smallint,  -- direct application (1 = excluded from inventory and block K)
  id_bem bigint,  -- asset of the item (layout 003 link)
  codigo_bem_inicial varchar(60),  -- asset code shown in the input grid
  id_categoria_bem bigint,  -- asset category (TORVA_FIS.CATEGORIA)
  cod_ajuste_credito_presumido varchar(10),  -- presumed-credit document adjustment code
  id_historico_cred_presumido bigint,  -- presumed-credit historic code
  cod_ajuste_presumido_apuracao varchar(10),  -- presumed-credit assessment adjustment code
  cod_ajuste_icms_desonerado varchar(10),  -- exempted-ICMS adjustment code
  PRIMARY KEY (sequencial_item_entrada)
);

CREATE TABLE torva_mat.item_entrada_composto (
  id_item_entrada_composto bigint,  -- composed item
  sequencial_item_entrada bigint,  -- input item key
  codigo_material bigint  -- material code
);

CREATE TABLE torva_mat.item_nota_devolucao (
  quantidade numeric(15,4),  -- quantity
  valor_unitario numeric(15,2),  -- unit value
  valor_ipi_nfe numeric(15,2),  -- IPI value of the NF-e item
  base_calculo_icms numeric(15,2)  -- ICMS base
);

CREATE TABLE torva_mat.item_nota_servico (
  sequencial_nota_saida bigint,  -- output document key (TORVA_MAT.NOTA_SAIDA)
  id_item_nota bigint,  -- invoice item id
  cod_item varchar(60),  -- item code
  valor_total numeric(15,2),  -- total value
  ipi_valor numeric(15,2),  -- IPI value
  icms numeric(15,2),  -- ICMS value
  valor_icms_nfe numeric(15,2),  -- ICMS value of the NF-e item
  base_calculo_icms_st numeric(15,2),  -- ICMS ST base
  cod_ajuste_credito_presumido varchar(10),  -- presumed-credit document adjustment code
  id_historico_cred_presumido bigint,  -- presumed-credit historic code
  cod_ajuste_presumido_apuracao varchar(10),  -- presumed-credit assessment adjustment code
  cod_ajuste_icms_desonerado varchar(10)  -- exempted-ICMS adjustment code
);

CREATE TABLE torva_mat.item_requisicao (
  id_requisicao bigint,  -- requisition
  codigo_material bigint,  -- material code
  quantidade numeric(15,4),  -- quantity
  quantidade_retirada numeric(15,4)
);

CREATE TABLE torva_mat.material (
  codigo_material bigint NOT NULL,  -- material code
  nome varchar(255),  -- material name (0200 DESCR_ITEM fallback; logged in PARAMETRO_LOG)
  tipo_material varchar(1),  -- 'P' product, 'M' material, 'S' service
  codigo_unidade_medida varchar(6),  -- inventory unit
  codigo_familia integer,  -- family code
  situacao varchar(1),  -- status
  aplicacao_direta smallint,  -- 1 = direct application (excluded from inventory/K)
  custo_mercado numeric(15,6),  -- market cost (inventory value basis)
  codigo_barra varchar(20),  -- bar code (0200 COD_BARRA)
  padrao_codigo_barra varchar(2),  -- bar-code standard ('UI' suppresses the product bar code)
  codigo_ex_ipi varchar(3),  -- EX IPI
  codigo_lst varchar(10),  -- service code (LST)
  aliquota_icms_interno numeric(7,4),  -- internal ICMS rate (0200 ALIQ_ICMS)
  id_classificacao_item_nfe bigint,  -- NF-e item classification id
  id_tipo_item_efd bigint,  -- EFD item type id
  id_genero_item bigint,  -- item genre id
  id_classificacao_fiscal bigint,  -- fiscal classification (NCM) id
  peso_liquido numeric(15,4),  -- net weight (described)
  PRIMARY KEY (codigo_material)
);

CREATE TABLE torva_mat.modalidade_transporte (
  codigo_modalidade_transporte integer NOT NULL,  -- transport mode code
  utiliza_placa smallint,  -- 1 = plate fields written (Sintegra 88 T)
  PRIMARY KEY (codigo_modalidade_transporte)
);

CREATE TABLE torva_mat.natureza_operacao (
  codigo_natureza_operacao numeric(6,1) NOT NULL,  -- CFOP (nature of operation)
  nome varchar(255),  -- 0400 DESCR_NAT
  operacao varchar(1),  -- 'E' input / 'S' output (C113 IND_OPER)
  operacao_st_dief smallint,  -- DIEF ST class
  PRIMARY KEY (codigo_natureza_operacao)
);

CREATE TABLE torva_mat.nota_devolucao (
);

CREATE TABLE torva_mat.nota_entrada (
  sequencial_nota_entrada bigint NOT NULL,  -- input document key (TORVA_MAT.NOTA_ENTRADA)
  sequencial_categoria_entrada bigint,  -- input category key
  codigo_empresa integer,  -- company code
  codigo_fornecedor integer,  -- supplier code
  id_nota_fiscal bigint,  -- invoice id (TORVA_NFE.NOTA_FISCAL)
  nota_entrada varchar(20),  -- document number
  serie varchar(10),  -- series
  especie varchar(10),  -- species
  data_livro date,  -- book date (period of 002-004 inputs, Sintegra 88)
  data_emissao date,  -- issue date
  data_entrada date,  -- entry date
  situacao varchar(1),  -- 'C' cancelled, 'R' ... left out
  valor_total numeric(15,2),  -- total value
  descontos numeric(15,2),  -- discounts
  tipo_frete varchar(10),  -- freight type
  uf varchar(2),  -- state
  origem varchar(10),  -- origin
  placa_veiculo varchar(100),  -- vehicle plate
  uf_placa varchar(2),  -- state of the plate
  id_propriedade_rural bigint,  -- rural property
  chave_acesso varchar(44),  -- access key
  PRIMARY KEY (sequencial_nota_entrada)
);

CREATE TABLE torva_mat.nota_entrada_documentos (
  sequencial_nota_entrada bigint,  -- input document key (TORVA_MAT.NOTA_ENTRADA)
  nota_saida_relacionada bigint,  -- related output document
  nota_entrada_relacionada bigint  -- related input document
);

CREATE TABLE torva_mat.nota_saida (
  sequencial_nota_saida bigint NOT NULL,  -- output document key (TORVA_MAT.NOTA_SAIDA)
  id_nota_fiscal bigint,  -- invoice id (TORVA_NFE.NOTA_FISCAL)
  codigo_empresa integer,  -- company code
  codigo_cliente integer,  -- customer code
  sequencial_categoria_pedido bigint,  -- output (order) category key
  sequencial_pedido bigint,  -- order key
  sequencial_pdv bigint,  -- point-of-sale key
  id_cupom bigint,  -- point-of-sale coupon
  situacao varchar(10),  -- status
  serie varchar(10),  -- series
  nota_saida varchar(20),  -- document number
  data_emissao date,  -- issue date
  data_saida date,  -- exit date
  valor_total numeric(15,2),  -- total value
  desconto_valor numeric(15,2),  -- discount value
  tipo_frete varchar(10),  -- freight type
  total_produtos numeric(15,2),  -- goods total
  quantidade_volumes numeric(15,4),  -- number of volumes
  peso_bruto numeric(15,4),  -- gross weight
  peso_liquido numeric(15,4),  -- net weight
  origem varchar(10),  -- origin
  numero_cupom_fiscal varchar(20),  -- C114 NUM_DOC
  data_emissao_cupom_fiscal date,  -- C114 DT_DOC
  PRIMARY KEY (sequencial_nota_saida)
);

CREATE TABLE torva_mat.requisicao (
  id_requisicao bigint,  -- requisition
  id_tabela_pcp bigint,  -- production control order it serves
  sequencial_produto bigint,  -- product it is for (TORVA_VEN.PRODUTO)
  codigo_almoxarifado varchar(60),  -- warehouse that serves it
  data_atendimento date,  -- served date (K235 supplies)
  data_requisicao date  -- creation date (K235 supplies of layout 009)
);

CREATE TABLE torva_mat.tributacao_entrada (
  sequencial_nota_entrada bigint,  -- input document key (TORVA_MAT.NOTA_ENTRADA)
  codigo_tipo_imposto integer,  -- tax type (1 ICMS, 2 IPI, 5 IRRF, 6 social security, 11 ISSQN)
  codigo_tipo_tributacao integer,  -- taxation type
  codigo_natureza_operacao numeric(6,1),  -- CFOP (nature of operation)
  base_calculo numeric(15,2),  -- tax base
  imposto_creditado numeric(15,2),  -- tax credited
  aliquota numeric(7,4),  -- rate
  aliquota_icms_corresp numeric(7,4)  -- corresponding ICMS rate
);

CREATE TABLE torva_mat.unidade_medida (
  codigo_unidade_medida varchar(60) NOT NULL,  -- unit of measure
  descricao varchar(60),  -- 0190 DESCR
  PRIMARY KEY (codigo_unidade_medida)
);

CREATE TABLE torva_mat.vencimentos_nota (
  sequencial_nota_entrada bigint,  -- input document key (TORVA_MAT.NOTA_ENTRADA)
  data_vencimento date,  -- due date (C140/C141 of inputs)
  valor numeric(15,2)  -- value
);

-- One stock-side document per invoice: the invoice views join them one to one.
CREATE UNIQUE INDEX nota_entrada_nota_fiscal ON torva_mat.nota_entrada (id_nota_fiscal);
CREATE UNIQUE INDEX nota_saida_nota_fiscal ON torva_mat.nota_saida (id_nota_fiscal);
CREATE INDEX nota_entrada_empresa ON torva_mat.nota_entrada (codigo_empresa, data_entrada);
CREATE INDEX nota_entrada_livro ON torva_mat.nota_entrada (codigo_empresa, data_livro);
CREATE INDEX nota_saida_empresa ON torva_mat.nota_saida (codigo_empresa, data_emissao);
-- EFD 1601 (Q_Registro1601): the category of a coupon's invoice, looked up per card receipt.
CREATE INDEX nota_saida_cupom ON torva_mat.nota_saida (id_cupom);
-- EFD 1105 (Q_Registro1105): the output invoices of an export invoice's orders.
CREATE INDEX nota_saida_pedido ON torva_mat.nota_saida (sequencial_pedido);
CREATE INDEX item_entrada_nota ON torva_mat.item_entrada (sequencial_nota_entrada);
CREATE INDEX item_entrada_item_nota ON torva_mat.item_entrada (id_item_nota);
CREATE INDEX item_entrada_material ON torva_mat.item_entrada (codigo_material);
CREATE INDEX item_nota_servico_nota ON torva_mat.item_nota_servico (sequencial_nota_saida);
CREATE INDEX item_nota_servico_item_nota ON torva_mat.item_nota_servico (id_item_nota);
CREATE INDEX fornecedor_entidade ON torva_mat.fornecedor (id_entidade);
CREATE INDEX tributacao_entrada_nota ON torva_mat.tributacao_entrada (sequencial_nota_entrada);
CREATE INDEX vencimentos_nota_nota ON torva_mat.vencimentos_nota (sequencial_nota_entrada);
CREATE INDEX nota_entrada_documentos_nota ON torva_mat.nota_entrada_documentos (sequencial_nota_entrada);
CREATE INDEX inutilizacao_nfe_empresa ON torva_mat.inutilizacao_nfe (codigo_empresa, data_criacao);
CREATE INDEX inutilizacao_cte_empresa ON torva_mat.inutilizacao_cte (codigo_empresa, data_criacao);
CREATE INDEX almoxarifado_empresa ON torva_mat.almoxarifado (codigo_empresa);
-- The stock ledger is read per material up to a date.
ALTER TABLE torva_mat.conta_corrente_estoque ADD PRIMARY KEY (id_conta_corrente_estoque);
CREATE INDEX conta_corrente_estoque_material ON torva_mat.conta_corrente_estoque (codigo_material, data_saldo);
