-- Suite-wide tables of schema TORVA beyond the foundation's (configuration, audit log, work tables).

CREATE TABLE torva.parametro_log (
  tabela varchar(60),  -- logged table name, e.g. 'TORVA_VEN.PRODUTO', 'TORVA_MAT.MATERIAL'
  campo varchar(60),  -- logged field: DESCRICAO, DESCRICAO_FATURAMENTO, DESCRICAO_EXPORTACAO, NOME
  chave varchar(60),  -- record key: product code, or material code
  valor_anterior varchar(4000),  -- previous value
  valor_novo varchar(4000),  -- new value
  data timestamp(0)  -- date and time of the change
);

CREATE INDEX parametro_log_chave ON torva.parametro_log (tabela, chave, data);
