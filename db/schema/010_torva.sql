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

-- The connection key reads the session's start time from pg_stat_activity, which hides it from
-- a session that has switched to the application role (SET ROLE torva_user); the key then came
-- out null and every insert into a private work table failed. The function reads it with the
-- rights of its owner.
ALTER FUNCTION torva.chave_sessao() SECURITY DEFINER SET search_path = pg_catalog;
