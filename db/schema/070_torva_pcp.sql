-- Production tables of the suite (TORVA_PCP), read by block K.

CREATE TABLE torva_pcp.familia (
  id_familia bigint NOT NULL,  -- family
  ordem_custo integer,  -- cost order (block K's COD_DOC_OP)
  PRIMARY KEY (id_familia)
);

CREATE TABLE torva_pcp.familia_materia_prima (
  id_familia bigint,  -- family
  id_grupo_materia_prima bigint  -- raw-material group of the family (a carcass's cost order)
);

CREATE TABLE torva_pcp.ficha_tecnica (
  id_ficha_tecnica bigint NOT NULL,  -- technical sheet
  id_ficha_tecnica_componente bigint,  -- sub-sheet of a component
  PRIMARY KEY (id_ficha_tecnica)
);

CREATE TABLE torva_pcp.ficha_tecnica_item (
  id_ficha_tecnica bigint,  -- technical sheet
  codigo_material bigint,  -- material code
  quantidade numeric(15,4),  -- quantity
  tipo varchar(1),  -- 'G' items excluded
  origem varchar(10),  -- origin
  rendimento numeric(7,4),  -- yield
  sobra_producao smallint,  -- production leftover
  id_ficha_tecnica_componente bigint,  -- the sub-sheet this line stands for (0210 takes its lines)
  codigo_unidade_medida varchar(6)  -- the line's unit (null: its material's)
);

CREATE TABLE torva_pcp.ficha_tecnica_item_sub (
  id_ficha_tecnica bigint,  -- technical sheet
  codigo_material bigint,  -- the sheet's item
  codigo_material_substituto bigint  -- a material that may stand in for it
);

CREATE TABLE torva_pcp.grupo_materia_prima (
  id_grupo_materia_prima bigint,  -- raw-material group (TORVA_VEN.PRODUTO.ID_GRUPO_MATERIA_PRIMA)
  apuracao_rendimento varchar(1),  -- 'P' yield by production (leftovers deducted)
  rendimento_composto numeric(7,4),  -- composed yield %
  rendimento_padrao numeric(7,4)  -- standard yield %
);

CREATE TABLE torva_pcp.item_tabela_pcp (
  id_tabela_pcp bigint,  -- production control order
  seq_conta_corrente_entrada bigint,  -- manual production posting (TORVA_VEN.CONTA_CORRENTE_PRODUTO)
  quantidade_produzida numeric(15,4),  -- quantity produced
  movimentacao_producao varchar(100),  -- production movement kind
  sequencial_produto bigint  -- produced product (TORVA_VEN.PRODUTO)
);

CREATE TABLE torva_pcp.linha_producao (
  id_linha_producao bigint,  -- production line
  codigo_empresa integer,  -- company code
  tipo_processo varchar(1)  -- 'B' processing by third parties
);

CREATE TABLE torva_pcp.lote_entrada (
  id_lote_entrada bigint NOT NULL,  -- input batch
  id_tabela_pcp bigint,  -- production control order
  data_producao date,  -- production date
  especie_movimento varchar(3),  -- 'PRD' production, 'REP' reprocessing
  peso numeric(15,4),  -- weight
  quantidade numeric(15,4),  -- quantity
  sequencial_produto bigint,  -- product of the batch (TORVA_VEN.PRODUTO)
  codigo_almoxarifado varchar(60),  -- warehouse the batch entered
  id_parametro_lote bigint,  -- batch parameter
  PRIMARY KEY (id_lote_entrada)
);

CREATE TABLE torva_pcp.ordem_producao (
  id_ordem_producao bigint,  -- production order of a deboning
  id_tabela_pcp bigint,  -- its production control order
  ordem_custo varchar(30),
  sequencial_produto bigint  -- product the order takes (a reclassification's origin)
);

CREATE TABLE torva_pcp.parametro_lote (
  id_parametro_lote bigint,  -- batch parameter
  origem varchar(1),  -- 'P' production, 'M' raw material
  rendimento smallint,  -- 1 counts in the yield
  sobra_producao smallint  -- 1 production leftover
);

CREATE TABLE torva_pcp.pesagem_produto (
  sequencial_produto bigint,  -- weighed product
  id_parametro_lote bigint,  -- batch parameter
  codigo_almoxarifado varchar(60),  -- warehouse the weighing entered
  peso numeric(15,4),  -- weight
  data timestamp(0)  -- date
);

CREATE TABLE torva_pcp.quarteio (
  id_carcaca_pesagem bigint,  -- carcass quartered (TORVA_PEC.CARCACA_PESAGEM)
  id_lote_entrada bigint  -- batch of the quarter
);

CREATE TABLE torva_pcp.tabela_pcp (
  id_tabela_pcp bigint NOT NULL,  -- production control order
  data_programacao date,  -- scheduled date
  data_encerramento date,  -- closing date
  data_fechamento date,  -- closing date
  dias_producao integer,  -- production days
  situacao varchar(1),  -- 'C' excluded (cancelled)
  operacao varchar(1),  -- 'P' production, 'C', 'R'
  origem varchar(1),  -- 'M', 'B'
  producao_conjunta smallint,  -- joint production
  id_familia bigint,  -- family
  id_linha_producao bigint,  -- production line
  codigo_empresa integer,
  PRIMARY KEY (id_tabela_pcp)
);

CREATE TABLE torva_pcp.tabela_pcp_rem_beneficiamento (
  id_tabela_pcp bigint,  -- production control order
  data_saida_entrada date,  -- entry/exit date
  sequencial_nota_saida bigint  -- the remittance's output document (TORVA_MAT.NOTA_SAIDA)
);

CREATE TABLE torva_pcp.tabela_pcp_ret_beneficiamento (
  id_tabela_pcp bigint,  -- production control order
  sequencial_nota_entrada bigint,  -- input document key (TORVA_MAT.NOTA_ENTRADA)
  tipo_retorno varchar(1),  -- 'A'
  data_fechamento timestamp(0)  -- closing date
);

CREATE TABLE torva_pcp.transformacao_produto (
  id_transformacao_produto bigint,  -- product transformation
  produto_origem bigint,  -- product origin
  produto_destino bigint,  -- product destination
  data_fechamento timestamp(0),  -- closing date
  quantidade numeric(15,4)  -- quantity
);

CREATE TABLE torva_pcp.item_transformacao_produto (
  id_transformacao_produto bigint,  -- product transformation
  id_lote_entrada bigint  -- batch transformed
);

CREATE INDEX tabela_pcp_empresa ON torva_pcp.tabela_pcp (codigo_empresa, data_programacao);
CREATE INDEX item_tabela_pcp_tabela ON torva_pcp.item_tabela_pcp (id_tabela_pcp);
CREATE INDEX ficha_tecnica_item_ficha ON torva_pcp.ficha_tecnica_item (id_ficha_tecnica);
CREATE INDEX lote_entrada_tabela ON torva_pcp.lote_entrada (id_tabela_pcp);
