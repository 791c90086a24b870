-- Layout codes of the fiscal files by period, and the members of package
-- TORVA_FIS.PKG_APURACAO_ICMS that read them. The codes are data: a new published layout is a
-- new row, not new code.
CREATE SCHEMA IF NOT EXISTS pkg_apuracao_icms;
GRANT USAGE ON SCHEMA pkg_apuracao_icms TO torva_user;

CREATE TABLE torva_fis.codigo_leiaute (
  arquivo       varchar(10) NOT NULL CHECK (arquivo IN ('EFD', 'PGVAT', 'DIEF')),
  data_inicial  date NOT NULL,
  data_final    date,               -- null: in force from data_inicial on
  codigo        varchar(8) NOT NULL,
  PRIMARY KEY (arquivo, data_inicial),
  CHECK (data_final IS NULL OR data_final >= data_inicial)
);
GRANT SELECT ON torva_fis.codigo_leiaute TO torva_user;

-- EFD ICMS/IPI: the layout code of each period.
INSERT INTO torva_fis.codigo_leiaute (arquivo, data_inicial, data_final, codigo) VALUES
  ('EFD', DATE '2009-01-01', DATE '2009-12-31', '002'),
  ('EFD', DATE '2010-01-01', DATE '2010-12-31', '003'),
  ('EFD', DATE '2011-01-01', DATE '2011-12-31', '004'),
  ('EFD', DATE '2012-01-01', DATE '2012-06-30', '005'),
  ('EFD', DATE '2012-07-01', DATE '2012-12-31', '006'),
  ('EFD', DATE '2013-01-01', DATE '2013-12-31', '007'),
  ('EFD', DATE '2014-01-01', DATE '2014-12-31', '008'),
  ('EFD', DATE '2015-01-01', DATE '2015-12-31', '009'),
  ('EFD', DATE '2016-01-01', DATE '2016-12-31', '010'),
  ('EFD', DATE '2017-01-01', DATE '2017-12-31', '011'),
  ('EFD', DATE '2018-01-01', DATE '2018-12-31', '012'),
  ('EFD', DATE '2019-01-01', DATE '2019-12-31', '013'),
  ('EFD', DATE '2020-01-01', DATE '2020-12-31', '014'),
  ('EFD', DATE '2021-01-01', DATE '2021-12-31', '015'),
  ('EFD', DATE '2022-01-01', DATE '2022-12-31', '016'),
  ('EFD', DATE '2023-01-01', DATE '2023-12-31', '017'),
  ('EFD', DATE '2024-01-01', DATE '2024-12-31', '018'),
  ('EFD', DATE '2025-01-01', DATE '2025-12-31', '019'),
  ('EFD', DATE '2026-01-01', DATE '2026-12-31', '020');

-- PGVAT (producer's credit file): one layout, "01".
INSERT INTO torva_fis.codigo_leiaute (arquivo, data_inicial, data_final, codigo) VALUES
  ('PGVAT', DATE '1900-01-01', NULL, '01');

-- DIEF (Pará): the version shown beside the declaration parameters.
INSERT INTO torva_fis.codigo_leiaute (arquivo, data_inicial, data_final, codigo) VALUES
  ('DIEF', DATE '1900-01-01', NULL, '01.00.00');

CREATE OR REPLACE FUNCTION pkg_apuracao_icms.busca_codigo_leiaute(p_arquivo text, p_data timestamp)
RETURNS varchar
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT l.codigo FROM torva_fis.codigo_leiaute l
  WHERE l.arquivo = p_arquivo
    AND p_data::date >= l.data_inicial
    AND (l.data_final IS NULL OR p_data::date <= l.data_final)
  ORDER BY l.data_inicial DESC
  LIMIT 1
$$;

-- The period start may come as a date or a timestamp (a date widens to a timestamp).
CREATE OR REPLACE FUNCTION pkg_apuracao_icms.buscaversaoefdfiscal(p_data_inicial timestamp)
RETURNS varchar
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT pkg_apuracao_icms.busca_codigo_leiaute('EFD', p_data_inicial)
$$;

CREATE OR REPLACE FUNCTION pkg_apuracao_icms.buscaversaopgvat(p_data_inicial timestamp)
RETURNS varchar
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT pkg_apuracao_icms.busca_codigo_leiaute('PGVAT', p_data_inicial)
$$;

CREATE OR REPLACE FUNCTION pkg_apuracao_icms.buscaversaodief(p_data_inicial timestamp)
RETURNS varchar
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT pkg_apuracao_icms.busca_codigo_leiaute('DIEF', p_data_inicial)
$$;
