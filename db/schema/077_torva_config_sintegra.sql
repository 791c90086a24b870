-- The developer of the program, written in the Sintegra record 88 SF of companies in Mato Grosso
-- do Sul: kept with the system settings, empty until the installation fills them.
ALTER TABLE torva.config_torva ADD COLUMN desenvolvedor_nome varchar(100);   -- company name
ALTER TABLE torva.config_torva ADD COLUMN desenvolvedor_cnpj varchar(18);    -- its CNPJ
ALTER TABLE torva.config_torva ADD COLUMN desenvolvedor_cpf_tecnico varchar(14);  -- CPF of the responsible technician
ALTER TABLE torva.config_torva ADD COLUMN desenvolvedor_fone varchar(20);    -- telephone
ALTER TABLE torva.config_torva ADD COLUMN desenvolvedor_email varchar(100);  -- e-mail address

-- The cattle purchase chain that the Sintegra record 88 ST reads: an order of a rural property,
-- its receipt (with the input invoice of the purchase) and the receipt's weighing, and the
-- producer invoices of the order.
ALTER TABLE torva_pec.ordem_compra_gado ADD COLUMN id_ordem_compra_gado bigint;  -- cattle purchase order
ALTER TABLE torva_pec.ordem_compra_gado ADD COLUMN id_propriedade_rural bigint;  -- rural property of the purchase
ALTER TABLE torva_pec.recebimento_gado ADD COLUMN id_recebimento_gado bigint;    -- cattle receipt
ALTER TABLE torva_pec.recebimento_gado ADD COLUMN id_ordem_compra_gado bigint;   -- its purchase order
ALTER TABLE torva_pec.recebimento_gado ADD COLUMN sequencial_nota_entrada bigint;  -- input invoice of the purchase
ALTER TABLE torva_pec.pesagem_gado ADD COLUMN id_recebimento_gado bigint;        -- the receipt weighed
ALTER TABLE torva_pec.nota_fiscal_produtor ADD COLUMN id_ordem_compra_gado bigint;  -- purchase order of the invoice
ALTER TABLE torva_pec.nota_fiscal_produtor ADD COLUMN id_propriedade_rural bigint;  -- rural property that issued it

-- The carrier and the transport mode of an input invoice (Sintegra record 88 T).
ALTER TABLE torva_ven.transportadora ADD COLUMN codigo_transportadora integer;  -- carrier code
ALTER TABLE torva_mat.nota_entrada ADD COLUMN codigo_transportadora integer;   -- carrier of the invoice
ALTER TABLE torva_mat.nota_entrada ADD COLUMN codigo_modalidade_transporte integer;  -- transport mode (none: 1)
