-- Point-of-sale tables of the suite (TORVA_PDV): coupons, card receipts, voided NFC-e numbers.

CREATE TABLE torva_pdv.cartao_operadora (
  id_cartao_operadora bigint NOT NULL,
  id_entidade bigint,  -- operator entity (1600 COD_PART = its CODIGO_ENTIDADE)
  PRIMARY KEY (id_cartao_operadora)
);

CREATE TABLE torva_pdv.cartao_tarifa (
  id_cartao_tarifa bigint NOT NULL,  -- card fee
  tipo_credito_debito varchar(1),  -- 'C' credit, 'D' debit (1600)
  id_cartao_operadora bigint,  -- operator
  PRIMARY KEY (id_cartao_tarifa)
);

CREATE TABLE torva_pdv.categoria_pedido (
  sequencial_categoria_pedido bigint,  -- sale category (TORVA_MAT.NOTA_SAIDA of the coupon)
  cnpj_intermediador varchar(18)  -- intermediary CNPJ (inconsistency report)
);

CREATE TABLE torva_pdv.cupom (
  id_cupom bigint NOT NULL,  -- coupon
  sequencial_pdv bigint,  -- point-of-sale key
  situacao varchar(1),  -- 'A' active; 'D' counted only when TIPO_EMISSAO_NFCE is not 1
  tipo_emissao_nfce smallint,  -- 1 = contingency
  data_emissao timestamp(0),  -- issue date-time (a period takes its whole last day)
  codigo_empresa integer,  -- company
  PRIMARY KEY (id_cupom)
);

CREATE TABLE torva_pdv.cupom_recebimento (
  id_cupom bigint,  -- coupon
  id_cartao_tarifa bigint,  -- card fee
  valor numeric(15,2)  -- receipt value
);

-- Voided NFC-e number ranges.
CREATE TABLE torva_pdv.inutilizacao_nfce (
  codigo_empresa  integer,
  serie           varchar(10),
  data_criacao    timestamp(0),
  numero_inicial  integer,
  numero_final    integer
);
CREATE INDEX inutilizacao_nfce_empresa ON torva_pdv.inutilizacao_nfce (codigo_empresa, data_criacao);
CREATE INDEX cupom_empresa ON torva_pdv.cupom (codigo_empresa, data_emissao);
CREATE INDEX cupom_recebimento_cupom ON torva_pdv.cupom_recebimento (id_cupom);
