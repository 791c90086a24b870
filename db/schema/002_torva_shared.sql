-- Shared tables every window reaches through the shared routines.

-- One-row configuration of the suite.
CREATE TABLE torva.config_torva (
  ativa_log_auditoria           smallint,
  validar_inscricao_estadual    smallint,
  numero_pagina_livro_entrada   integer,
  pagina_inicial_livro_entrada  integer,
  permite_alt_periodo_apuracao  smallint,
  inicio_vigencia_codigo_cest   date
);

-- Audit log.
CREATE TABLE torva.log_torva (
  id_log      bigserial PRIMARY KEY,
  usuario     varchar(30),
  data        timestamp(0),
  form        varchar(100),
  action      varchar(100),
  observacao  text
);

-- Companies of the suite (the data model adds the rest of its columns).
CREATE TABLE torva_fis.empresa (
  codigo_empresa  integer PRIMARY KEY,
  razao_social    varchar(100),
  logotipo        bytea
);

GRANT SELECT ON torva.config_torva, torva_fis.empresa TO torva_user;
GRANT SELECT, INSERT ON torva.log_torva TO torva_user;
GRANT USAGE ON SEQUENCE torva.log_torva_id_log_seq TO torva_user;
