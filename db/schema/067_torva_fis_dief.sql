-- DIEF: the accountant's CPF or CNPJ is kept as typed, punctuation included, so a CNPJ
-- ("12.345.678/0001-95", 18 characters) must fit as well as a CPF.
ALTER TABLE torva_fis.apuracao_icms ALTER COLUMN cpf_contador_dief TYPE varchar(18);
