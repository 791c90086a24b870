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

-- Companies of the suite. The module only reads them. Exporters work on the registration group
-- of a company (same trimmed CGC and state registration) or on its CNPJ group (same trimmed CGC).
CREATE TABLE torva_fis.empresa (
  codigo_empresa integer NOT NULL,  -- company code
  razao_social varchar(150),  -- legal name (0000 NOME, first 100)
  nome_fantasia varchar(130),  -- trade name (0005, DIEF 88-10)
  tipo_pessoa varchar(1),  -- 'J' legal person, 'F' natural person (0000 CNPJ/CPF)
  cgc varchar(18),  -- CNPJ or CPF as typed; trimmed CGC (+ trimmed registration) groups companies
  inscricao_estadual varchar(20),  -- state registration
  inscricao_municipal varchar(20),  -- municipal registration
  uf varchar(2),  -- company state
  cep varchar(9),  -- postal code; joined to TORVA_FIN.CEP (inner join: no CEP row = no 0000 line)
  cidade varchar(60),  -- city name (Sintegra 10 Município)
  endereco varchar(100),  -- street address (split by FORMATA_LOGRADOURO for DIEF)
  numero varchar(10),  -- house number
  bairro varchar(60),  -- district
  identificacao_empresa varchar(60),  -- address complement (Sintegra 11)
  fone varchar(20),  -- phone
  fax varchar(20),  -- fax
  e_mail varchar(100),  -- e-mail
  diretor varchar(60),  -- contact name (Sintegra 11)
  cnae varchar(10),  -- CNAE (GIA MS/MT)
  ramo_atividade varchar(10),  -- activity branch; 'TRAN' blanks COD_PART of own freight (C160, D-registers)
  perfil_efd varchar(1),  -- EFD profile 'A'/'B'/'C' (0000 IND_PERFIL, 'B' when empty)
  versao_pref varchar(10),  -- GIA layout/version ("0210" selects the GIA 02.10 exporter)
  versao_front_end varchar(10),  -- GIA front-end version
  tipo_contribuinte varchar(10),  -- GIA MS/MT contributor type
  escrita_contabil_regular varchar(1),  -- GIA MS/MT regular bookkeeping
  data_jucemat date,  -- GIA MS/MT
  data_sefaz date,  -- GIA MS/MT
  logotipo bytea,  -- company logo bitmap (reports)
  data_vigencia_bloco_k date,  -- date from which block K applies (locks H010 editing)
  gera_bloco_1400 smallint,  -- default of the assessment's GERA_BLOCO_1400 (read with BuscaValor as text)
  gera_bloco_1010_efd_fiscal smallint,  -- block 1010 flag handed to the EFD launcher
  gera_registro_c197_pcat66 smallint,  -- CAT 66 C197 switch
  gera_registro_d197_pcat66 smallint,  -- CAT 66 D197 switch
  gerar_registro_c197 smallint,  -- write DIFAL C197 lines
  gerar_registro_d197 smallint,  -- write DIFAL D197 lines
  cons_dif_aliquota_c197 varchar(1),  -- 'I' or 'O' ('I' when null) — how C197 DIFAL is considered
  cons_dif_aliquota_d197 varchar(1),  -- 'I'/'O'
  gera_ajuste_difal_e110 smallint,  -- E110 DIFAL adjustment switch (017/018)
  gera_extra_apuracao_difal_e110 smallint,  -- E110 extra-assessment DIFAL switch
  gera_registro_e116_difal smallint,  -- E116 DIFAL switch
  gerar_registro_1601 smallint,  -- 1 = report register 1601
  mov_manuais_1601 smallint,  -- bank movements of origin 'B' count in 1601
  mov_receber_1601 smallint,  -- origin 'R'
  mov_contra_partida_1601 smallint,  -- origin 'O'
  mov_extrato_1601 smallint,  -- origin 'C'
  PRIMARY KEY (codigo_empresa)
);
CREATE INDEX empresa_grupo_inscricao ON torva_fis.empresa ((trim(cgc)), (trim(inscricao_estadual)));
CREATE INDEX empresa_grupo_cnpj ON torva_fis.empresa ((trim(cgc)));

GRANT SELECT ON torva.config_torva, torva_fis.empresa TO torva_user;
GRANT SELECT, INSERT ON torva.log_torva TO torva_user;
GRANT USAGE ON SEQUENCE torva.log_torva_id_log_seq TO torva_user;
