-- Invoices (TORVA_NFE): the fiscal document and its items, the base of the invoice views, and the
-- state-registration work tables of the EFD and PGVAT runs. The module writes the checked stamps
-- and presumed-credit codes of ITEM_NOTA.

CREATE TABLE torva_nfe.item_nota (
  id_item_nota bigint NOT NULL,  -- invoice item id
  id_nota_fiscal bigint,  -- invoice id (TORVA_NFE.NOTA_FISCAL)
  codigo_produto varchar(30),  -- product code
  codigo_material bigint,  -- material code
  descricao varchar(4000),  -- description
  ncm varchar(10),  -- NCM
  quantidade numeric(15,4),  -- quantity
  unidade_medida varchar(6),  -- unit of measure
  valor_unitario numeric(15,6),  -- unit value
  valor_unitario_pauta numeric(15,6),  -- list-price unit value
  total_item numeric(15,2),  -- item total
  valor_desconto numeric(15,2),  -- discount
  valor_frete numeric(15,2),  -- freight value
  valor_seguro numeric(15,2),  -- insurance value
  despesas_acessorias numeric(15,2),  -- accessory expenses
  cst_icms integer,  -- ICMS CST
  cfop numeric(6,1),  -- CFOP
  base_calculo_icms numeric(15,2),  -- ICMS base
  aliquota_icms numeric(15,4),  -- ICMS rate
  valor_icms numeric(15,2),  -- ICMS value
  base_calculo_st numeric(15,2),  -- ST base (spelled BASE_CALCULO_ICMS_ST in the views)
  aliquota_icms_st numeric(15,4),  -- ICMS ST rate
  valor_icms_st numeric(15,2),  -- ICMS ST value
  aliquota_reducao numeric(7,4),  -- base reduction rate
  cst_ipi integer,  -- IPI CST
  base_calculo_ipi numeric(15,2),  -- IPI base
  aliquota_ipi numeric(15,4),  -- IPI rate
  valor_ipi numeric(15,2),  -- IPI value
  valor_ipi_item numeric(15,2),  -- IPI value of the item
  cst_pis integer,  -- PIS CST
  base_calculo_pis numeric(15,2),  -- PIS base
  aliquota_pis numeric(15,4),  -- PIS rate
  valor_pis numeric(15,2),  -- PIS value
  cst_cofins integer,  -- COFINS CST
  base_calculo_cofins numeric(15,2),  -- COFINS base
  aliquota_cofins numeric(15,4),  -- COFINS rate
  valor_cofins numeric(15,2),  -- COFINS value
  numero_acdraw varchar(20),  -- drawback act (C170/C120)
  tipo_di smallint,  -- import document type
  numero_di varchar(20),  -- import document number
  cod_ajuste_credito_presumido varchar(10),
  cod_ajuste_presumido_apuracao varchar(10),  -- presumed-credit assessment adjustment code
  id_historico_cred_presumido bigint,  -- presumed-credit historic code
  aliquota_credito_presumido numeric(7,4),  -- presumed-credit rate
  valor_credito_presumido numeric(15,2),  -- presumed-credit value
  base_credito_presumido numeric(15,2),  -- presumed-credit base
  cod_ajuste_icms_desonerado varchar(10),  -- exempted-ICMS adjustment code
  conferido smallint,  -- checked flag (kept)
  usuario_conferido varchar(30),  -- database user when CONFERIDO ≠ 0, else null
  data_conferido timestamp(0),  -- database date when CONFERIDO ≠ 0, else null
  valor_contabil numeric(15,2),  -- accounting value; else computed from the item amounts
  cod_cta_item varchar(60),  -- ledger-account classification of the item
  ind_mov smallint,  -- movement indicator; null = 1
  valor_icms_isentas numeric(15,2),
  valor_icms_outras numeric(15,2),
  valor_icms_outras_gia numeric(15,2),
  valor_reducao_base_calculo numeric(15,2),
  possui_regime_especial smallint,
  valor_estorno_debito_indevido numeric(15,2),
  gera_estorno_debito_indevido smallint,
  aliquota_reducao_st numeric(7,4),
  valor_icms_st_substituido numeric(15,2),
  valor_ipi_isentas numeric(15,2),
  valor_ipi_outras numeric(15,2),
  valor_ipi_outras_gia numeric(15,2),
  base_desoneracao_icms numeric(15,2),  -- exempted ICMS: base
  aliquota_desoneracao_icms numeric(7,4),  -- exempted ICMS: rate
  aliq_desoneracao_reducao_icms numeric(7,4),  -- exempted ICMS: reduction
  valor_desoneracao_icms numeric(15,2),  -- exempted ICMS: value
  motivo_desoneracao_icms varchar(2),
  diferencial_aliquota_icms numeric(7,4),  -- rate differential (> 0 marks a DIFAL item)
  base_calculo_icms_diferencial numeric(15,2),
  aliquota_icms_diferencial numeric(7,4),
  valor_icms_diferencial numeric(15,2),
  cod_ajuste_difal varchar(10),  -- adjustment code of the rate differential; else the category's
  base_calculo_icms_uf_destino numeric(15,2),  -- interstate DIFAL: base
  aliq_icms_interna_uf_destino numeric(7,4),  -- interstate DIFAL: destination internal rate
  aliq_int_reducao_dest_difal numeric(7,4),
  aliquota_icms_inter numeric(7,4),  -- interstate DIFAL: interstate rate
  valor_icms_inter_uf_remetente numeric(15,2),  -- interstate DIFAL: ICMS to the sender state
  valor_icms_inter_uf_destino numeric(15,2),  -- interstate DIFAL: ICMS to the destination state
  valor_combate_pobreza numeric(15,2),  -- poverty fund (FCP)
  valor_fundersul numeric(15,2),  -- FUNDERSUL of an output item
  PRIMARY KEY (id_item_nota)
);

CREATE TABLE torva_nfe.nota_fiscal (
  id_nota_fiscal bigint NOT NULL,  -- invoice id (TORVA_NFE.NOTA_FISCAL)
  codigo_empresa integer,  -- company code
  tipo_documento smallint,  -- 0 input, 1 output
  emitente smallint,  -- 0 own issue, 1 third party
  situacao varchar(1),  -- electronic status ('C' cancelled, 'G' denied)
  finalidade_emissao smallint,  -- purpose (complement form → situation code 06)
  origem varchar(10),  -- origin
  categoria bigint,  -- document category
  forma_emissao varchar(20),  -- emission form
  id_param_nfe_contingencia bigint,
  serie varchar(10),  -- series
  numero_documento bigint,  -- document number
  chave_acesso varchar(44),  -- access key
  data_emissao date,  -- issue date
  data_saida_entrada date,  -- entry/exit date
  valor_total numeric(15,2),  -- total value
  valor_desconto numeric(15,2),  -- discount
  total_produtos numeric(15,2),  -- goods total
  forma_pagamento smallint,  -- payment form
  modalidade_frete smallint,  -- freight mode
  valor_frete numeric(15,2),  -- freight value
  despesas_acessorias numeric(15,2),  -- accessory expenses
  base_calculo_icms numeric(15,2),  -- ICMS base
  valor_icms numeric(15,2),  -- ICMS value
  base_calculo_icms_st numeric(15,2),  -- ICMS ST base
  valor_icms_st numeric(15,2),  -- ICMS ST value
  valor_ipi numeric(15,2),  -- IPI value
  valor_pis numeric(15,2),  -- PIS value
  valor_cofins numeric(15,2),  -- COFINS value
  inf_complementares varchar(4000),  -- complementary information
  informacoes_adicionais_fisco varchar(4000),  -- additional information for the tax authority
  id_entidade_dest bigint,  -- recipient entity
  tipo_dest varchar(1),  -- recipient kind
  uf_dest varchar(2),  -- recipient state
  inscricao_estadual_dest varchar(20),  -- recipient state registration
  nome_dest varchar(255),  -- recipient name
  codigo_pais_dest varchar(5),  -- recipient country code
  cnpj_cpf_dest varchar(18),  -- recipient CNPJ/CPF (compared stripped with the company CGC)
  codigo_municipio_dest integer,  -- recipient municipality code
  suframa_dest varchar(20),  -- recipient SUFRAMA
  logradouro_dest varchar(255),  -- recipient street
  numero_dest varchar(10),  -- recipient house number
  bairro_dest varchar(100),  -- recipient district
  placa varchar(100),  -- vehicle plate
  uf_placa varchar(2),  -- state of the plate
  quantidade_volumes numeric(15,4),  -- number of volumes
  peso_bruto numeric(15,4),  -- gross weight
  peso_liquido numeric(15,4),  -- net weight
  modelo varchar(2),  -- document model code ('55', '65', '57', '01' ...); else the category's model
  especie varchar(10),  -- species ('NFE', 'CTE' ...)
  registro_efd varchar(4),  -- EFD register of the document; else by its model
  cod_sit varchar(2),  -- EFD situation; else from SITUACAO and FINALIDADE_EMISSAO
  gerarregistroitem smallint,  -- 1 = the items are declared (C170 ...); null = 1
  codigo_chave varchar(2),  -- document type code (PGVAT TIP_DOC)
  ind_pgto varchar(1),  -- payment indicator as text; else FORMA_PAGAMENTO
  identificador_frete varchar(1),  -- freight indicator as text; else MODALIDADE_FRETE
  consumidor_final smallint,  -- NF-e final-consumer indicator: 0 normal, 1 final consumer
  codigo_tipo_ligacao smallint,  -- energy connection type (C500)
  codigo_grupo_tensao smallint,  -- energy voltage group (C500)
  municipio_origem_frete integer,  -- freight origin municipality (IBGE)
  municipio_destino_frete integer,  -- freight destination municipality (IBGE)
  PRIMARY KEY (id_nota_fiscal)
);

CREATE TABLE torva_nfe.nota_fiscal_ajuste (
  id_nota_fiscal_ajuste bigint NOT NULL,  -- adjustment row id
  id_apuracao_icms bigint,  -- assessment id (TORVA_FIS.APURACAO_ICMS)
  id_nota_fiscal bigint,  -- invoice id (TORVA_NFE.NOTA_FISCAL)
  cfop numeric(6,1),  -- CFOP
  cst integer,  -- CST
  tipo_ajuste varchar(2),  -- 'PC' Portaria CAT 66, 'EE' electric energy
  cod_ajuste varchar(10),  -- C197/D197 COD_AJ
  decricao varchar(255),  -- description (sic: spelled DECRICAO)
  aliquota_icms numeric(15,4),  -- ICMS rate
  base_calculo_icms numeric(15,2),  -- ICMS base
  valor_icms numeric(15,2),  -- ICMS value
  outros_valores numeric(15,2),  -- other values
  id_observacao_livro bigint,  -- observation of the adjustment (C195/C197 link)
  codigo_produto varchar(30),
  PRIMARY KEY (id_nota_fiscal_ajuste)
);

CREATE TABLE torva_nfe.nota_fiscal_devolucao (
  id_nota_fiscal bigint,  -- the current document
  id_nota_fiscal_devolucao bigint  -- the referenced (returned) document
);

ALTER TABLE torva_nfe.item_nota
  ADD FOREIGN KEY (id_nota_fiscal) REFERENCES torva_nfe.nota_fiscal ON DELETE CASCADE;
CREATE INDEX item_nota_nota ON torva_nfe.item_nota (id_nota_fiscal);
CREATE INDEX item_nota_material ON torva_nfe.item_nota (codigo_material);
-- The items any step of an assessment's generation reads by their own values, for the month's read
-- of pkg_apuracao_icms.carrega_mes (its item branches repeat this condition word for word, which
-- the planner needs to take the index): a document's other items are never read there.
CREATE INDEX item_nota_apuracao ON torva_nfe.item_nota (id_nota_fiscal)
  WHERE valor_credito_presumido > 0 OR (gera_estorno_debito_indevido = 1 AND valor_estorno_debito_indevido > 0)
     OR valor_fundersul <> 0 OR valor_icms_st <> 0 OR valor_icms_inter_uf_destino <> 0 OR valor_icms_inter_uf_remetente <> 0
     OR valor_combate_pobreza <> 0 OR diferencial_aliquota_icms > 0;
CREATE INDEX nota_fiscal_emissao ON torva_nfe.nota_fiscal (codigo_empresa, tipo_documento, data_emissao);
CREATE INDEX nota_fiscal_entrada ON torva_nfe.nota_fiscal (codigo_empresa, tipo_documento, data_saida_entrada);
CREATE INDEX nota_fiscal_data_emissao ON torva_nfe.nota_fiscal (data_emissao);
CREATE INDEX nota_fiscal_data_entrada ON torva_nfe.nota_fiscal (data_saida_entrada);
CREATE INDEX nota_fiscal_numero ON torva_nfe.nota_fiscal (codigo_empresa, serie, numero_documento);
-- The invoice views' GERARREGISTROITEM as the EFD statements filter it (Q_Registro0190 above
-- all, and 0200, 0220, 0400, 1400, C100, C170, C510, D510): without these statistics the planner
-- takes 1 row in 200 for the month's items and joins the rest of the view by nested loops over
-- whole tables.
CREATE STATISTICS torva_nfe.nota_fiscal_gerarregistroitem ON ((coalesce(gerarregistroitem, 1)::smallint)) FROM torva_nfe.nota_fiscal;
CREATE INDEX nota_fiscal_ajuste_nota ON torva_nfe.nota_fiscal_ajuste (id_nota_fiscal);
CREATE INDEX nota_fiscal_ajuste_apuracao ON torva_nfe.nota_fiscal_ajuste (id_apuracao_icms);
CREATE INDEX nota_fiscal_devolucao_nota ON torva_nfe.nota_fiscal_devolucao (id_nota_fiscal);

-- Invoice parameters. Queries cross-join this table without reading a column, so it holds
-- exactly one row.
CREATE TABLE torva_nfe.parametros (
  id_parametros  smallint NOT NULL DEFAULT 1 PRIMARY KEY CHECK (id_parametros = 1)
);
INSERT INTO torva_nfe.parametros DEFAULT VALUES;

-- State-registration work tables, private to the connection that fills them (each run empties
-- and refills them).
CREATE TABLE torva_nfe.temp_inscricao_estadual_0015_sessao (
  sessao                   text NOT NULL DEFAULT torva.chave_sessao(),
  uf_dest                  varchar(2),   -- state of the 0015 line
  inscricao_estadual_dest  varchar(20)   -- registration as substitute in that state
);
CREATE INDEX temp_inscricao_estadual_0015_sessao_sessao ON torva_nfe.temp_inscricao_estadual_0015_sessao (sessao);
CREATE VIEW torva_nfe.temp_inscricao_estadual_0015 AS
  SELECT uf_dest, inscricao_estadual_dest
  FROM torva_nfe.temp_inscricao_estadual_0015_sessao
  WHERE sessao = torva.chave_sessao();

-- Participants of register 0150 (EFD, 13 columns) and of the PGVAT participant register (all 16),
-- at their uncut widths.
CREATE TABLE torva_nfe.temp_inscricao_estadual_0150_sessao (
  sessao                   text NOT NULL DEFAULT torva.chave_sessao(),
  inscricao_estadual_dest  varchar(20),
  id_entidade_dest         varchar(20),   -- participant code, written as text
  tipo_dest                varchar(1),    -- 'J', 'F' or 'E'
  nome_dest                varchar(100),
  codigo_pais_dest         varchar(5),
  cnpj_dest                varchar(14),
  cpf_dest                 varchar(11),
  codigo_municipio_dest    varchar(7),
  suframa_dest             varchar(9),
  logradouro_dest          varchar(100),
  numero_dest              varchar(10),
  bairro_dest              varchar(60),
  codigo_cliente           varchar(20),
  uf_dest                  varchar(2),
  cep                      varchar(9),
  fone                     varchar(20)
);
CREATE INDEX temp_inscricao_estadual_0150_sessao_sessao ON torva_nfe.temp_inscricao_estadual_0150_sessao (sessao);
CREATE VIEW torva_nfe.temp_inscricao_estadual_0150 AS
  SELECT inscricao_estadual_dest, id_entidade_dest, tipo_dest, nome_dest, codigo_pais_dest, cnpj_dest,
         cpf_dest, codigo_municipio_dest, suframa_dest, logradouro_dest, numero_dest, bairro_dest,
         codigo_cliente, uf_dest, cep, fone
  FROM torva_nfe.temp_inscricao_estadual_0150_sessao
  WHERE sessao = torva.chave_sessao();
