-- Configuration the assessment procedures read: the historic and code of each automatic
-- adjustment kind per company, the rate and base of the state funds per order category, the
-- cattle-purchase credit reversal per input category; and the ids of the document adjustments
-- and book observations that the CAT 66 procedure writes.

-- One row per company and kind of automatic adjustment:
--   'FU' FUNDERSUL, 'DA' input-invoice rate differential, 'DC' reversal of a returned sale's
--   presumed credit as a reversal of credits, 'DD' the same as an other debit, 'DI' reversal of
--   an undue debit, 'EG' reversal of the credit of cattle purchases.
CREATE TABLE torva_fis.parametro_ajuste_apuracao (
  codigo_empresa integer NOT NULL REFERENCES torva_fis.empresa ON DELETE CASCADE,
  tipo varchar(2) NOT NULL CHECK (tipo IN ('FU', 'DA', 'DC', 'DD', 'DI', 'EG')),
  id_historico_icms bigint REFERENCES torva_fis.historico_icms,  -- historic of the generated item
  codigo_ajuste varchar(10),  -- E111/C197 code of the generated item
  PRIMARY KEY (codigo_empresa, tipo)
);

-- State funds per order category: 'FE' FEEF (MT) besides 'FI' FUNDEINFRA (GO).
ALTER TABLE torva_ven.categoria_ajustes_efd
  ADD COLUMN percentual numeric(7,4),  -- rate of the fund, in percent
  ADD COLUMN base_fundo varchar(2) CHECK (base_fundo IN ('VC', 'BC', 'DS', 'CP'));
  -- base: 'VC' accounting value (null reads 'VC'), 'BC' ICMS base, 'DS' exempted ICMS, 'CP' presumed credit
COMMENT ON COLUMN torva_ven.categoria_ajustes_efd.finalidade IS '''FI'' FUNDEINFRA, ''FE'' FEEF';

ALTER TABLE torva_mat.categoria_nota_entrada
  ADD COLUMN estorna_credito_gado smallint;  -- 1 = the ICMS credit of these purchases is reversed ('EG')

CREATE SEQUENCE torva_nfe.sq_nota_fiscal_ajuste OWNED BY torva_nfe.nota_fiscal_ajuste.id_nota_fiscal_ajuste;
ALTER TABLE torva_nfe.nota_fiscal_ajuste
  ALTER COLUMN id_nota_fiscal_ajuste SET DEFAULT nextval('torva_nfe.sq_nota_fiscal_ajuste');
CREATE SEQUENCE torva_fis.sq_observacao_livro OWNED BY torva_fis.observacao_livro.id_observacao_livro;
ALTER TABLE torva_fis.observacao_livro
  ALTER COLUMN id_observacao_livro SET DEFAULT nextval('torva_fis.sq_observacao_livro');

CREATE INDEX categoria_ajustes_efd_finalidade ON torva_ven.categoria_ajustes_efd (finalidade, uf);
CREATE INDEX nota_fiscal_ajuste_tipo ON torva_nfe.nota_fiscal_ajuste (id_apuracao_icms, tipo_ajuste);
CREATE INDEX apuracao_icms_st_uf ON torva_fis.apuracao_icms_st (id_apuracao_icms, uf);
CREATE INDEX apuracao_difal_uf ON torva_fis.apuracao_difal (id_apuracao_icms, uf, origem);

GRANT SELECT ON torva_fis.parametro_ajuste_apuracao TO torva_user;
GRANT USAGE, SELECT ON SEQUENCE torva_nfe.sq_nota_fiscal_ajuste, torva_fis.sq_observacao_livro TO torva_user;
GRANT INSERT, UPDATE, DELETE ON torva_fis.observacao_livro TO torva_user;
