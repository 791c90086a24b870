-- What the GIA's export registrations (CR 31) read besides the export tables above: the
-- container's state and a container product's own registration, and the currency key of the
-- index table that the sales orders name.
ALTER TABLE torva_ven.container ADD COLUMN situacao varchar(1);  -- 'C' cancelled, 'D' returned: no CR 31
ALTER TABLE torva_ven.container_produto ADD COLUMN numero_re varchar(60);  -- the product's own registration (first choice)
ALTER TABLE torva_fin.indice ADD COLUMN id_indice bigint;  -- currency (ORDEM_VENDA.ID_INDICE)
