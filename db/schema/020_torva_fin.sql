-- Finance tables of the suite (TORVA_FIN) that the module reads; it deletes payables of a partial
-- assessment together with it.

CREATE TABLE torva_fin.adiantamento_fornecedor (
  sequencial_titulo_pagar bigint  -- payable settled by the advance (C140/C141 take the due-date value)
);

CREATE TABLE torva_fin.agencia (
  sequencial_agencia bigint NOT NULL,  -- bank agency key
  cnpj varchar(18),  -- CNPJ
  codigo_agencia varchar(60),  -- agency code
  nome varchar(255),  -- name
  endereco varchar(255),  -- street address
  bairro varchar(100),  -- district
  cep varchar(100),  -- postal code
  id_pais bigint,  -- country id
  PRIMARY KEY (sequencial_agencia)
);

CREATE TABLE torva_fin.cep (
  cep varchar(9) NOT NULL,  -- postal code (compared without "-")
  codigo_cidade bigint,  -- city (→ CIDADE.ID_CIDADE)
  PRIMARY KEY (cep)
);

CREATE TABLE torva_fin.cidade (
  id_cidade bigint NOT NULL,  -- city id
  codigo integer,  -- city code
  codigo_gia integer,  -- GIA municipality code
  codigo_municipio_ibge integer,  -- IBGE municipality code (7 digits)
  uf varchar(2),  -- state
  descricao varchar(100),  -- city name
  codigo_domicilio_tributario integer,  -- tax domicile code (free-trade zones)
  PRIMARY KEY (id_cidade)
);

CREATE TABLE torva_fin.cliente (
  codigo_cliente integer NOT NULL,  -- customer code
  id_entidade bigint,  -- entity id (TORVA_VEN.ENTIDADE)
  razao_social varchar(255),  -- legal name
  uf varchar(2),  -- state
  situacao varchar(1),  -- 'A' active
  PRIMARY KEY (codigo_cliente)
);

CREATE TABLE torva_fin.conta_corrente (
  sequencial_conta_corrente bigint NOT NULL,  -- bank account key
  sequencial_agencia bigint,  -- bank agency key
  PRIMARY KEY (sequencial_conta_corrente)
);

CREATE TABLE torva_fin.custo_titulo_pagar (
  sequencial_titulo_pagar bigint  -- payable key
);

CREATE TABLE torva_fin.especie_movimento (
  codigo_especie_movimento integer NOT NULL,  -- movement species code
  tipo varchar(1),  -- 'C' credit
  PRIMARY KEY (codigo_especie_movimento)
);

CREATE TABLE torva_fin.especie_titulo (
  especie varchar(3) NOT NULL,  -- title species ('DUP', 'CHQ')
  descricao varchar(60),  -- description (C140 DESC_TIT)
  PRIMARY KEY (especie)
);

CREATE TABLE torva_fin.historico_limite_credito (
  codigo_cliente integer  -- customer code
);

CREATE TABLE torva_fin.indice (
);

CREATE TABLE torva_fin.local_entrega (
  sequencial_local_entrega bigint NOT NULL,  -- delivery place key
  cep varchar(100),  -- postal code
  PRIMARY KEY (sequencial_local_entrega)
);

CREATE TABLE torva_fin.movimento_bancario (
  sequencial_movimento_bancario bigint NOT NULL,  -- bank movement key
  sequencial_conta_corrente bigint,  -- bank account key
  codigo_empresa integer,  -- company code
  codigo_especie_movimento integer,  -- movement species code
  codigo_historico integer,  -- bank historic code
  origem varchar(1),  -- 'B' manual, 'R' receivable, 'O' counter-entry, 'C' statement
  data timestamp(0),  -- date
  valor numeric(15,2),  -- value
  PRIMARY KEY (sequencial_movimento_bancario)
);

CREATE TABLE torva_fin.pdv (
  sequencial_pdv bigint NOT NULL,  -- point-of-sale key
  serie_nota varchar(10),  -- note series of the equipment
  modelo varchar(10),  -- model
  numero_serie varchar(21),  -- equipment serial (ECF_FAB)
  codigo_pdv integer,  -- PDV code (ECF_CX)
  id_modelo_documento_efd bigint,  -- document model id (TORVA_FIS.MODELO_DOCUMENTO_EFD)
  sat_numero_serie_equipamento varchar(20),  -- SAT serial (C860 NR_SAT)
  PRIMARY KEY (sequencial_pdv)
);

CREATE TABLE torva_fin.recebimento_titulo (
  sequencial_movimento_bancario bigint,  -- bank movement key
  valor_bruto numeric(15,2)  -- gross value
);

CREATE TABLE torva_fin.recebimento_titulo_cheque (
  sequencial_movimento_bancario bigint,  -- bank movement key
  valor_bruto numeric(15,2)  -- gross value
);

CREATE TABLE torva_fin.relacionamento_titulo_receber (
  sequencial_nota_saida bigint,  -- output document key (TORVA_MAT.NOTA_SAIDA)
  sequencial_titulo_receber bigint  -- receivable key
);

CREATE TABLE torva_fin.titulo_pagar (
  sequencial_titulo_pagar bigint NOT NULL,  -- payable key
  id_apuracao_icms bigint,  -- assessment id (TORVA_FIS.APURACAO_ICMS)
  sequencial_nota_entrada bigint,  -- input document key (TORVA_MAT.NOTA_ENTRADA)
  numero_titulo varchar(20),  -- title number
  valor numeric(15,2),  -- value
  data_vencimento date,  -- due date
  especie varchar(3),  -- 'DUP', 'CHQ' ... (via ESPECIE_TITULO)
  PRIMARY KEY (sequencial_titulo_pagar)
);

CREATE TABLE torva_fin.titulo_receber (
  sequencial_titulo_receber bigint NOT NULL,  -- receivable key
  numero_titulo varchar(60),  -- title number
  valor numeric(15,2),  -- value
  data_vencimento date,  -- due date
  especie varchar(10),  -- species
  PRIMARY KEY (sequencial_titulo_receber)
);

CREATE TABLE torva_fin.venda_pdv (
);

CREATE TABLE torva_fin.venda_pdv_nota (
);

-- Postal codes are compared without the hyphen.
CREATE INDEX cep_sem_hifen ON torva_fin.cep ((replace(cep, '-', '')));
CREATE INDEX cidade_ibge ON torva_fin.cidade (codigo_municipio_ibge);
CREATE INDEX cliente_entidade ON torva_fin.cliente (id_entidade);
CREATE INDEX custo_titulo_pagar_titulo ON torva_fin.custo_titulo_pagar (sequencial_titulo_pagar);
CREATE INDEX titulo_pagar_apuracao ON torva_fin.titulo_pagar (id_apuracao_icms);
CREATE INDEX titulo_pagar_nota ON torva_fin.titulo_pagar (sequencial_nota_entrada);
CREATE INDEX movimento_bancario_empresa ON torva_fin.movimento_bancario (codigo_empresa, data);
CREATE INDEX relacionamento_titulo_receber_nota ON torva_fin.relacionamento_titulo_receber (sequencial_nota_saida);
CREATE INDEX recebimento_titulo_movimento ON torva_fin.recebimento_titulo (sequencial_movimento_bancario);
CREATE INDEX recebimento_titulo_cheque_movimento ON torva_fin.recebimento_titulo_cheque (sequencial_movimento_bancario);

-- Cost rows go with their payable.
ALTER TABLE torva_fin.custo_titulo_pagar
  ADD FOREIGN KEY (sequencial_titulo_pagar) REFERENCES torva_fin.titulo_pagar ON DELETE CASCADE;
