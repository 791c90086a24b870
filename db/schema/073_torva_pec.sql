-- Livestock tables of the suite (TORVA_PEC): settlements, producers, rural properties, freight.

CREATE TABLE torva_pec.acerto (
  id_acerto bigint NOT NULL,  -- livestock settlement
  PRIMARY KEY (id_acerto)
);

CREATE TABLE torva_pec.acerto_nota_fiscal (
  id_acerto bigint,  -- livestock settlement
  id_nota_fiscal bigint,  -- invoice id (TORVA_NFE.NOTA_FISCAL)
  tipo varchar(1)  -- 'J' settlement note, 'C' complement note
);

CREATE TABLE torva_pec.carcaca_pesagem (
  id_carcaca_pesagem bigint,  -- carcass weighing
  id_lote_abate bigint,  -- slaughter batch
  id_ordem_compra_gado bigint,  -- cattle purchase order the animal came by
  id_especie_gado bigint,  -- species of the animal
  peso1 numeric(15,3),  -- first weight
  peso2 numeric(15,3)  -- second weight
);

CREATE TABLE torva_pec.especie_gado (
  id_especie_gado bigint,  -- species
  sequencial_produto bigint,  -- product key
  codigo_material_recebimento bigint  -- material received
);

CREATE TABLE torva_pec.frete_ctrc (
  id_frete_ctrc bigint NOT NULL,  -- freight document id
  codigo_empresa integer,  -- company code
  sequencial_nota_saida bigint,  -- goods invoice carried
  sequencial_nota_saida_frete bigint,  -- the freight's own output document
  numero_ctrc integer,  -- freight document number
  serie varchar(10),  -- series
  data_emissao date,  -- issue date
  id_cidade_coleta bigint,  -- collection city
  id_cidade_entrega bigint,  -- delivery city
  id_entidade_remetente bigint,  -- sender entity
  id_entidade_destinatario bigint,  -- consignee entity
  placa varchar(100),  -- vehicle plate
  uf_placa varchar(2),  -- state of the plate
  quempaga varchar(1),  -- who pays the freight
  valor_total numeric(15,2),  -- total value
  valor_sec_cat numeric(15,2),  -- SEC/CAT value
  valor_despesas numeric(15,2),  -- expenses
  valor_pedagio numeric(15,2),  -- toll
  valor_outros numeric(15,2),  -- other values
  PRIMARY KEY (id_frete_ctrc)
);

CREATE TABLE torva_pec.lote_abate (
  id_lote_abate bigint,  -- slaughter batch
  data timestamp(0),  -- date
  data_encerramento date,  -- closing date
  usuario_encerramento varchar(30)  -- closing user
);

CREATE TABLE torva_pec.nota_fiscal_produtor (
  id_acerto bigint,  -- settlement
  id_entidade bigint,  -- entity id (TORVA_VEN.ENTIDADE)
  numero_nota_fiscal_produtor varchar(20),  -- producer invoice number
  modelo integer,  -- model (5 → '55', 7 excluded, null → '04')
  serie varchar(10),  -- (C113 SER)
  data_emissao date,  -- (C113 DT_DOC)
  chave_acesso varchar(44)  -- (C113 CHV_DOCE for model 5)
);

CREATE TABLE torva_pec.ordem_compra_gado (
  id_linha_producao bigint  -- production line the cattle is bought for
);

CREATE TABLE torva_pec.parametros (
  codigo_empresa integer NOT NULL,  -- company code
  imprime_imposto_livros smallint,  -- livestock tax shown in the books (002-004 E110, C170; DIME; DMA)
  PRIMARY KEY (codigo_empresa)
);

CREATE TABLE torva_pec.pecuarista (
  id_entidade bigint NOT NULL,  -- entity id (TORVA_VEN.ENTIDADE)
  cnpj varchar(18),  -- the farmer's CNPJ, matched with PROPRIEDADE_RURAL.CNPJ_PROPRIEDADE
  tipo_pessoa varchar(1),  -- producer kind; 'A' or 'C' excluded from 1400 sources, no row counts as 'J'
  PRIMARY KEY (id_entidade)
);

CREATE TABLE torva_pec.pesagem_desossa (
  id_ordem_producao bigint,  -- production order (TORVA_PCP.ORDEM_PRODUCAO)
  sequencial_produto bigint,  -- weighed input product (TORVA_VEN.PRODUTO)
  id_lote_entrada bigint,  -- input batch
  peso numeric(15,4),  -- weight
  data timestamp(0)  -- date
);

CREATE TABLE torva_pec.pesagem_gado (
  peso_liquido numeric(15,4)  -- net weight
);

CREATE TABLE torva_pec.propriedade_rural (
  id_propriedade_rural bigint NOT NULL,  -- rural property
  cep varchar(100),  -- postal code
  inscricao_produtor varchar(20),  -- producer registration (0150 IE of producers, Sintegra 88)
  cnpj_propriedade varchar(18),  -- CNPJ of the property
  uf varchar(2),  -- state of the property (DIME joins TORVA_MAT.ESTADO on it)
  PRIMARY KEY (id_propriedade_rural)
);

CREATE TABLE torva_pec.recebimento_gado (
);

CREATE INDEX acerto_nota_fiscal_nota ON torva_pec.acerto_nota_fiscal (id_nota_fiscal);
CREATE INDEX frete_ctrc_nota_frete ON torva_pec.frete_ctrc (sequencial_nota_saida_frete);
CREATE INDEX frete_ctrc_empresa ON torva_pec.frete_ctrc (codigo_empresa, data_emissao);
CREATE INDEX nota_fiscal_produtor_acerto ON torva_pec.nota_fiscal_produtor (id_acerto);
