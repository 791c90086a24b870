-- Demo data generator: the reference tables of the suite (states, countries, cities,
-- postal codes, document models, item types and genres, units, CFOPs, historic codes, obligation
-- codes, totalisers) and the generator's own catalogue (materials, companies, document kinds).
-- None of this depends on the seed: the same company group in every demo database.

-- Cities the group and its participants are in: real IBGE codes, a GIA code, the first five
-- digits of their postal codes.
CREATE TABLE demo.cidade (
  id_cidade integer PRIMARY KEY,
  uf varchar(2),
  descricao varchar(100),
  ibge integer,
  cep5 text
);
INSERT INTO demo.cidade VALUES
  (1, 'SP', 'São Paulo', 3550308, '01310'), (2, 'SP', 'Campinas', 3509502, '13015'),
  (3, 'SP', 'Ribeirão Preto', 3543402, '14010'), (4, 'SP', 'Santos', 3548500, '11010'),
  (5, 'SP', 'Sorocaba', 3552205, '18035'),
  (6, 'MS', 'Campo Grande', 5002704, '79002'), (7, 'MS', 'Dourados', 5003702, '79804'),
  (8, 'MS', 'Três Lagoas', 5008305, '79601'),
  (9, 'MT', 'Cuiabá', 5103403, '78005'), (10, 'MT', 'Rondonópolis', 5107602, '78700'),
  (11, 'MT', 'Sinop', 5107909, '78550'),
  (12, 'BA', 'Salvador', 2927408, '40020'), (13, 'BA', 'Feira de Santana', 2910800, '44001'),
  (14, 'BA', 'Vitória da Conquista', 2933307, '45000'),
  (15, 'SC', 'Florianópolis', 4205407, '88010'), (16, 'SC', 'Joinville', 4209102, '89201'),
  (17, 'SC', 'Chapecó', 4204202, '89801'),
  (18, 'PA', 'Belém', 1501402, '66010'), (19, 'PA', 'Marabá', 1504208, '68500'),
  (20, 'PA', 'Santarém', 1506807, '68005'),
  (21, 'PR', 'Curitiba', 4106902, '80010'), (22, 'PR', 'Londrina', 4113700, '86010'),
  (23, 'PR', 'Maringá', 4115200, '87013'),
  (24, 'RS', 'Porto Alegre', 4314902, '90010'), (25, 'RS', 'Caxias do Sul', 4305108, '95020'),
  (26, 'MG', 'Belo Horizonte', 3106200, '30110'), (27, 'MG', 'Uberlândia', 3170206, '38400'),
  (28, 'RJ', 'Rio de Janeiro', 3304557, '20010'), (29, 'RJ', 'Niterói', 3303302, '24020'),
  (30, 'PE', 'Recife', 2611606, '50010'), (31, 'PE', 'Petrolina', 2611101, '56302'),
  (32, 'GO', 'Goiânia', 5208707, '74003'), (33, 'GO', 'Rio Verde', 5218805, '75901');

-- States: IBGE code (access keys), GIA code, and the usual internal ICMS rate of the demo.
CREATE TABLE demo.estado (
  uf varchar(2) PRIMARY KEY,
  cuf integer,
  codigo_gia integer,
  regiao text,
  aliquota_interna numeric(7,4),
  fcp numeric(7,4)           -- poverty-fund rate added for final consumers, from 2016
);
INSERT INTO demo.estado VALUES
  ('AC', 12, 1, 'N', 17, 0), ('AL', 27, 2, 'NE', 17, 1), ('AP', 16, 3, 'N', 18, 0),
  ('AM', 13, 4, 'N', 18, 0), ('BA', 29, 5, 'NE', 19, 2), ('CE', 23, 6, 'NE', 18, 0),
  ('DF', 53, 7, 'CO', 18, 0), ('ES', 32, 8, 'SE', 17, 0), ('GO', 52, 10, 'CO', 17, 0),
  ('MA', 21, 12, 'NE', 18, 0), ('MT', 51, 13, 'CO', 17, 0), ('MS', 50, 28, 'CO', 17, 0),
  ('MG', 31, 14, 'SE', 18, 2), ('PA', 15, 15, 'N', 17, 0), ('PB', 25, 16, 'NE', 18, 0),
  ('PR', 41, 17, 'S', 18, 0), ('PE', 26, 18, 'NE', 18, 2), ('PI', 22, 19, 'NE', 18, 0),
  ('RN', 24, 20, 'NE', 18, 0), ('RS', 43, 21, 'S', 17, 0), ('RJ', 33, 22, 'SE', 20, 2),
  ('RO', 11, 23, 'N', 17.5, 0), ('RR', 14, 24, 'N', 17, 0), ('SC', 42, 25, 'S', 17, 0),
  ('SP', 35, 26, 'SE', 18, 0), ('SE', 28, 27, 'NE', 18, 0), ('TO', 17, 29, 'N', 18, 0);

-- Interstate ICMS rate from one state to another (12 %, or 7 % from the South and South-east
-- except Espírito Santo to the North, North-east, Centre-west and Espírito Santo).
CREATE FUNCTION demo.aliquota_interestadual(p_origem text, p_destino text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN p_origem IN ('SP', 'RJ', 'MG', 'PR', 'SC', 'RS')
               AND (p_destino NOT IN ('SP', 'RJ', 'MG', 'PR', 'SC', 'RS')) THEN 7::numeric
              ELSE 12::numeric END
$$;

-- Materials of the catalogue. tipo: P product (has a product row), M material, S service.
CREATE TABLE demo.material (
  codigo_material bigint PRIMARY KEY,
  nome text,
  tipo_material varchar(1),
  unidade varchar(6),
  ncm varchar(8),
  cest varchar(9),
  tipo_efd varchar(2),
  familia integer,
  preco numeric(15,4),      -- usual unit price in the demo
  ipi numeric(7,4),         -- IPI rate of the producer
  st boolean,               -- goods under tax substitution
  cesta boolean,            -- basic food basket: PIS/COFINS rate zero, ICMS base reduced
  peso numeric(15,4),       -- net weight per unit (kg)
  classe_nfe varchar(4),    -- classification of energy and communication items (C510/D510)
  codigo_produto varchar(30)
);
INSERT INTO demo.material VALUES
  -- finished products of the group's plants
  (1001, 'Biscoito recheado sabor chocolate 140 g', 'P', 'UN', '19053100', '17.053.00', '04', 1, 2.35, 0, false, false, 0.14, NULL, '100101'),
  (1002, 'Biscoito água e sal 200 g', 'P', 'UN', '19059020', '17.056.00', '04', 1, 3.10, 0, false, false, 0.20, NULL, '100102'),
  (1003, 'Macarrão espaguete de sêmola 500 g', 'P', 'UN', '19021900', NULL, '04', 1, 4.20, 0, false, true, 0.50, NULL, '100103'),
  (1004, 'Farinha de trigo tipo 1 1 kg', 'P', 'KG', '11010010', NULL, '04', 1, 4.80, 0, false, true, 1, NULL, '100104'),
  (1005, 'Achocolatado em pó 400 g', 'P', 'UN', '18069000', NULL, '04', 1, 7.90, 5, false, false, 0.40, NULL, '100105'),
  (1006, 'Refrigerante sabor cola garrafa 2 l', 'P', 'UN', '22021000', '03.011.00', '04', 1, 6.50, 4, true, false, 2.10, NULL, '100106'),
  (1007, 'Água mineral sem gás 500 ml', 'P', 'UN', '22011000', '03.001.00', '04', 1, 1.20, 0, true, false, 0.52, NULL, '100107'),
  (1008, 'Cerveja pilsen lata 350 ml', 'P', 'UN', '22030000', '03.021.00', '04', 1, 3.40, 6, true, false, 0.37, NULL, '100108'),
  (1009, 'Café torrado e moído 500 g', 'P', 'UN', '09012100', NULL, '04', 1, 15.90, 0, false, true, 0.50, NULL, '100109'),
  (1010, 'Carne bovina desossada resfriada', 'P', 'KG', '02013000', NULL, '04', 2, 32.00, 0, false, true, 1, NULL, '200101'),
  (1011, 'Miúdos bovinos congelados', 'P', 'KG', '02062990', NULL, '05', 2, 9.50, 0, false, true, 1, NULL, '200102'),
  (1012, 'Couro bovino salgado', 'P', 'KG', '41015010', NULL, '05', 2, 3.20, 0, false, false, 1, NULL, '200103'),
  (1013, 'Soja em grãos', 'P', 'KG', '12019000', NULL, '04', 3, 2.10, 0, false, false, 1, NULL, '300101'),
  (1014, 'Milho em grãos', 'P', 'KG', '10059010', NULL, '04', 3, 0.95, 0, false, false, 1, NULL, '300102'),
  (1015, 'Farelo de soja', 'P', 'KG', '23040010', NULL, '04', 3, 2.40, 0, false, false, 1, NULL, '300103'),
  (1016, 'Caixa de papelão ondulado 40x30x20', 'P', 'UN', '48191000', NULL, '04', 4, 3.60, 15, false, false, 0.45, NULL, '400101'),
  (1017, 'Filme plástico estirável', 'P', 'KG', '39201099', NULL, '04', 4, 14.50, 15, false, false, 1, NULL, '400102'),
  (1018, 'Garrafa PET 2 l', 'P', 'UN', '39233000', NULL, '04', 4, 0.85, 15, false, false, 0.05, NULL, '400103'),
  -- goods bought for resale
  (1101, 'Arroz branco tipo 1 5 kg', 'P', 'UN', '10063021', NULL, '00', 5, 24.90, 0, false, true, 5, NULL, '500101'),
  (1102, 'Feijão carioca tipo 1 1 kg', 'P', 'UN', '07133319', NULL, '00', 5, 8.70, 0, false, true, 1, NULL, '500102'),
  (1103, 'Açúcar cristal 5 kg', 'P', 'UN', '17019900', NULL, '00', 5, 19.80, 0, false, true, 5, NULL, '500103'),
  (1104, 'Óleo de soja refinado 900 ml', 'P', 'UN', '15079011', NULL, '00', 5, 7.40, 0, false, true, 0.90, NULL, '500104'),
  (1105, 'Sabão em pó 1 kg', 'P', 'UN', '34022000', '11.001.00', '00', 6, 12.90, 0, true, false, 1, NULL, '500105'),
  (1106, 'Lâmpada LED 9 W', 'P', 'UN', '85395000', '09.006.00', '00', 6, 8.90, 0, true, false, 0.05, NULL, '500106'),
  (1107, 'Pneu 175/70 R13', 'P', 'UN', '40111000', '16.001.00', '00', 6, 289.00, 0, true, false, 7.5, NULL, '500107'),
  (1108, 'Leite UHT integral 1 l', 'P', 'UN', '04012010', NULL, '00', 5, 4.90, 0, false, true, 1.03, NULL, '500108'),
  -- raw materials and packaging of the plants
  (2001, 'Trigo em grão', 'M', 'KG', '10019900', NULL, '01', 7, 1.45, 0, false, false, 1, NULL, NULL),
  (2002, 'Açúcar refinado industrial', 'M', 'KG', '17019900', NULL, '01', 7, 3.20, 0, false, false, 1, NULL, NULL),
  (2003, 'Cacau em pó alcalino', 'M', 'KG', '18050000', NULL, '01', 7, 38.00, 0, false, false, 1, NULL, NULL),
  (2004, 'Gordura vegetal hidrogenada', 'M', 'KG', '15171000', NULL, '01', 7, 9.80, 0, false, false, 1, NULL, NULL),
  (2005, 'Sal refinado', 'M', 'KG', '25010020', NULL, '01', 7, 0.90, 0, false, false, 1, NULL, NULL),
  (2006, 'Concentrado para refrigerante', 'M', 'LT', '21069010', NULL, '01', 7, 85.00, 0, false, false, 1.1, NULL, NULL),
  (2007, 'Malte de cevada', 'M', 'KG', '11071010', NULL, '01', 7, 4.10, 0, false, false, 1, NULL, NULL),
  (2008, 'Resina PET', 'M', 'KG', '39076100', NULL, '01', 7, 7.60, 0, false, false, 1, NULL, NULL),
  (2009, 'Papel kraft para ondulado', 'M', 'KG', '48042900', NULL, '01', 7, 3.90, 0, false, false, 1, NULL, NULL),
  (2010, 'Polietileno de baixa densidade', 'M', 'KG', '39011092', NULL, '01', 7, 8.40, 0, false, false, 1, NULL, NULL),
  (2011, 'Bovino vivo para abate', 'M', 'KG', '01022990', NULL, '01', 8, 10.20, 0, false, false, 1, NULL, NULL),
  (2012, 'Soja em grão de produtor', 'M', 'KG', '12019000', NULL, '01', 8, 1.95, 0, false, false, 1, NULL, NULL),
  (2013, 'Milho em grão de produtor', 'M', 'KG', '10059010', NULL, '01', 8, 0.85, 0, false, false, 1, NULL, NULL),
  (2014, 'Amêndoa de cacau', 'M', 'KG', '18010000', NULL, '01', 8, 22.00, 0, false, false, 1, NULL, NULL),
  (2101, 'Embalagem laminada impressa', 'M', 'KG', '39232190', NULL, '02', 9, 28.00, 15, false, false, 1, NULL, NULL),
  (2102, 'Rótulo autoadesivo', 'M', 'UN', '48211000', NULL, '02', 9, 0.06, 15, false, false, 0.001, NULL, NULL),
  (2103, 'Tampa plástica rosqueável', 'M', 'UN', '39235000', NULL, '02', 9, 0.08, 15, false, false, 0.002, NULL, NULL),
  (2104, 'Lata de alumínio 350 ml', 'M', 'UN', '76129019', NULL, '02', 9, 0.42, 10, false, false, 0.015, NULL, NULL),
  -- use and consumption
  (3001, 'Material de escritório diverso', 'M', 'UN', '48201000', NULL, '07', 10, 12.00, 0, false, false, 0.2, NULL, NULL),
  (3002, 'Óleo lubrificante industrial', 'M', 'LT', '27101932', '06.006.00', '07', 10, 28.00, 0, true, false, 0.9, NULL, NULL),
  (3003, 'Luva de proteção nitrílica', 'M', 'PAR', '40151900', NULL, '07', 10, 6.50, 0, false, false, 0.05, NULL, NULL),
  (3004, 'Detergente industrial', 'M', 'LT', '34029039', NULL, '07', 10, 9.90, 0, false, false, 1, NULL, NULL),
  (3005, 'Peça de reposição para máquina', 'M', 'PC', '84879000', NULL, '07', 10, 180.00, 0, false, false, 2, NULL, NULL),
  -- fixed assets
  (4001, 'Empilhadeira elétrica 2 t', 'M', 'UN', '84272010', NULL, '08', 11, 98000.00, 0, false, false, 3200, NULL, NULL),
  (4002, 'Forno industrial contínuo', 'M', 'UN', '84178090', NULL, '08', 11, 420000.00, 0, false, false, 8500, NULL, NULL),
  (4003, 'Balança rodoviária 80 t', 'M', 'UN', '84238200', NULL, '08', 11, 135000.00, 0, false, false, 12000, NULL, NULL),
  (4004, 'Computador de mesa', 'M', 'UN', '84715010', NULL, '08', 11, 4800.00, 0, false, false, 8, NULL, NULL),
  (4005, 'Câmara frigorífica modular', 'M', 'UN', '84186999', NULL, '08', 11, 215000.00, 0, false, false, 6000, NULL, NULL),
  -- utilities and services
  (5001, 'Energia elétrica', 'S', 'KWH', '27160000', NULL, '07', 12, 0.78, 0, false, false, 0, '0101', NULL),
  (5002, 'Demanda contratada de energia', 'S', 'KWH', '27160000', NULL, '07', 12, 32.00, 0, false, false, 0, '0102', NULL),
  (5003, 'Água tratada e esgoto', 'S', 'M3', '22019000', NULL, '07', 12, 14.50, 0, false, false, 0, '0601', NULL),
  (5004, 'Gás natural canalizado', 'S', 'M3', '27112100', NULL, '07', 12, 4.30, 0, false, false, 0, '0701', NULL),
  (5005, 'Assinatura de telefonia fixa', 'S', 'UN', NULL, NULL, '09', 12, 89.90, 0, false, false, 0, '0101', NULL),
  (5006, 'Serviço de comunicação de dados', 'S', 'UN', NULL, NULL, '09', 12, 450.00, 0, false, false, 0, '0302', NULL),
  (5007, 'Prestação de serviço de transporte rodoviário', 'S', 'SV', NULL, NULL, '09', 12, 1.00, 0, false, false, 0, NULL, NULL);

-- Unit conversions: a material bought or sold in another unit.
CREATE TABLE demo.conversao (
  codigo_material bigint,
  unidade varchar(6),
  fator numeric(15,6)
);
INSERT INTO demo.conversao VALUES
  (1001, 'CX', 48), (1002, 'CX', 40), (1003, 'FD', 20), (1006, 'FD', 6), (1007, 'FD', 12),
  (1008, 'CX', 12), (1016, 'PCT', 25), (1101, 'FD', 6), (1108, 'CX', 12), (1013, 'SC', 60),
  (1014, 'SC', 60), (2001, 'TON', 1000), (2002, 'SC', 50), (2005, 'SC', 25), (2102, 'MIL', 1000),
  (2103, 'CX', 500), (2104, 'CX', 2000), (2012, 'SC', 60), (2013, 'SC', 60);

-- The catalogue per company: what it sells, buys, uses.
CREATE TABLE demo.catalogo (
  empresa integer,
  grupo text,
  codigo_material bigint
);

-- Companies of the group. CNPJ from root and establishment; registration from a fixed number.
CREATE TABLE demo.empresa (
  codigo_empresa integer PRIMARY KEY,
  razao_social text,
  nome_fantasia text,
  raiz text,
  estabelecimento integer,
  uf varchar(2),
  id_cidade integer,
  numero_ie bigint,
  endereco text,
  numero text,
  bairro text,
  cnae text,
  perfil varchar(1),
  industrial boolean,
  atividade smallint         -- ATIVIDADE_PREPONDERANTE: 0 industrial, 1 other
);
INSERT INTO demo.empresa VALUES
  (1, 'Araucária Alimentos S.A.', 'Araucária Alimentos', '61584223', 1, 'SP', 1, 40782211, 'Avenida das Nações Unidas', '12901', 'Brooklin', '1092900', 'A', true, 0),
  (2, 'Araucária Alimentos S.A.', 'Araucária Campinas', '61584223', 2, 'SP', 2, 24417305, 'Rodovia Anhanguera km 98', 'S/N', 'Jardim Santa Mônica', '4639701', 'B', false, 1),
  (3, 'Araucária Carnes do Mato Grosso do Sul Ltda', 'Araucária Carnes', '07392418', 1, 'MS', 6, 530841, 'Avenida Afonso Pena', '4909', 'Centro', '1011201', 'A', true, 0),
  (4, 'Araucária Grãos do Mato Grosso Ltda', 'Araucária Grãos', '13745290', 1, 'MT', 10, 31874452, 'Avenida Lions Internacional', '1100', 'Vila Aurora', '4622200', 'A', false, 1),
  (5, 'Araucária Distribuidora Nordeste Ltda', 'Araucária Nordeste', '24816073', 1, 'BA', 13, 5382917, 'Avenida Eduardo Fróes da Mota', '3600', 'Tomba', '4639701', 'B', false, 1),
  (6, 'Araucária Embalagens Sul Ltda', 'Araucária Embalagens', '35602917', 1, 'SC', 16, 27731046, 'Rua Dona Francisca', '8300', 'Distrito Industrial', '2221800', 'A', true, 0),
  (7, 'Araucária Comércio Norte Ltda', 'Araucária Norte', '48127356', 1, 'PA', 18, 918273, 'Avenida Almirante Barroso', '2190', 'Marco', '4639701', 'C', false, 1);

-- Kinds of document the generator writes. papel: the participant's role; grupo: the
-- catalogue group of the items; cfop_* the CFOP inside the state, to another state and abroad.
CREATE TABLE demo.tipo_doc (
  tipo text PRIMARY KEY,
  descricao text,
  tipo_documento smallint,   -- 0 input, 1 output
  emitente smallint,         -- 0 own issue, 1 third party
  modelo varchar(2),
  especie varchar(10),
  papel text,
  grupo text,
  itens_max integer,
  cfop_interno numeric(6,1),
  cfop_interestadual numeric(6,1),
  cfop_exterior numeric(6,1),
  categoria bigint,
  desde date,
  ate date
);

-- Weight of each kind per company (documents that scale with the month's volume).
CREATE TABLE demo.perfil_doc (
  empresa integer,
  tipo text,
  peso integer
);

-- Documents every company gets every month whatever the volume (utility bills).
CREATE TABLE demo.doc_fixo (
  empresa integer,
  tipo text,
  quantidade integer
);

-- Input categories 1 to 15, output categories 101 to 112 (see 030 for their rows).
INSERT INTO demo.tipo_doc VALUES
  ('VENDA',            'Venda a contribuinte',                         1, 0, '55', 'NFE',  'C', 'VENDA',    6, 5101, 6101, NULL, 101, NULL, NULL),
  ('VENDA_PF',         'Venda a consumidor final',                     1, 0, '55', 'NFE',  'P', 'VENDA',    4, 5101, 6107, NULL, 101, NULL, NULL),
  ('NFCE',             'Venda ao consumidor com NFC-e',                1, 0, '65', 'NFCE', 'P', 'VAREJO',   5, 5101, NULL, NULL, 103, DATE '2014-01-01', NULL),
  ('ECF',              'Cupom fiscal de ECF',                          1, 0, '2D', 'CF',   NULL, 'VAREJO',  4, 5101, NULL, NULL, 104, NULL, NULL),
  ('SAT',              'Cupom fiscal eletrônico SAT',                  1, 0, '59', 'CFE',  NULL, 'VAREJO',  5, 5101, NULL, NULL, 105, DATE '2016-01-01', NULL),
  ('NFVC',             'Nota fiscal de venda a consumidor',            1, 0, '02', 'NFVC', NULL, 'VAREJO',  4, 5101, NULL, NULL, 113, NULL, DATE '2010-12-31'),
  ('EXPORTACAO',       'Exportação direta',                            1, 0, '55', 'NFE',  'Y', 'EXPORT',   2, NULL, NULL, 7101, 106, NULL, NULL),
  ('DEV_COMPRA',       'Devolução de compra',                          1, 0, '55', 'NFE',  'F', NULL,       2, 5202, 6202, NULL, 107, NULL, NULL),
  ('COMPLEMENTO',      'Complemento de preço',                         1, 0, '55', 'NFE',  'C', NULL,       1, NULL, NULL, NULL, 108, NULL, NULL),
  ('CTE',              'Conhecimento de transporte eletrônico',        1, 0, '57', 'CTE',  'C', 'FRETE',    1, 5353, 6353, NULL, 109, NULL, NULL),
  ('CTRC',             'Conhecimento rodoviário de cargas',            1, 0, '08', 'CTRC', 'C', 'FRETE',    1, 5353, 6353, NULL, 110, NULL, NULL),
  ('REMESSA_IND',      'Remessa para industrialização por encomenda',  1, 0, '55', 'NFE',  'B', 'MP',       3, 5901, 6901, NULL, 111, NULL, NULL),
  ('SEM_LIVRO',        'Pedido sem escrituração fiscal',               1, 0, '55', 'NFE',  'C', 'VENDA',    2, 5949, 6949, NULL, 112, NULL, NULL),
  ('COMPRA_IND',       'Compra para industrialização',                 0, 1, '55', 'NFE',  'F', 'MP',       5, 1101, 2101, NULL, 1, NULL, NULL),
  ('COMPRA_REV',       'Compra para comercialização',                  0, 1, '55', 'NFE',  'F', 'REVENDA',  6, 1102, 2102, NULL, 2, NULL, NULL),
  ('COMPRA_USO',       'Compra de material de uso e consumo',          0, 1, '55', 'NFE',  'F', 'USO',      3, 1556, 2556, NULL, 3, NULL, NULL),
  ('COMPRA_ATIVO',     'Compra de bem do ativo imobilizado',           0, 1, '55', 'NFE',  'F', 'ATIVO',    1, 1551, 2551, NULL, 4, NULL, NULL),
  ('ENERGIA',          'Conta de energia elétrica',                    0, 1, '06', 'NFEE', 'E', 'ENERGIA',  2, 1253, 2253, NULL, 5, NULL, NULL),
  ('ENERGIA66',        'Nota fiscal de energia elétrica eletrônica',   0, 1, '66', 'NF3E', 'E', 'ENERGIA',  2, 1253, 2253, NULL, 5, DATE '2023-07-01', NULL),
  ('AGUA',             'Conta de água e esgoto',                       0, 1, '29', 'NFAG', 'A', 'AGUA',     1, 1556, 2556, NULL, 6, NULL, NULL),
  ('GAS',              'Conta de gás canalizado',                      0, 1, '28', 'NFGC', 'G', 'GAS',      1, 1653, 2653, NULL, 7, NULL, NULL),
  ('CTE_ENTRADA',      'Frete contratado (CT-e)',                      0, 1, '57', 'CTE',  'T', 'FRETE',    1, 1353, 2353, NULL, 8, NULL, NULL),
  ('TELECOM',          'Conta de telecomunicação',                     0, 1, '22', 'NFST', 'L', 'TELECOM',  2, 1303, 2303, NULL, 9, NULL, NULL),
  ('COMUNICACAO',      'Serviço de comunicação de dados',              0, 1, '21', 'NFSC', 'L', 'DADOS',    1, 1303, 2303, NULL, 9, NULL, NULL),
  ('PRODUTOR',         'Compra de produtor rural',                     0, 1, '04', 'NFP',  'R', 'PRODUTOR', 1, 1101, 2101, NULL, 10, NULL, NULL),
  ('PRODUTOR_NFE',     'Nota de entrada de compra de produtor rural',  0, 0, '55', 'NFE',  'R', 'PRODUTOR', 1, 1101, 2101, NULL, 10, NULL, NULL),
  ('IMPORTACAO',       'Importação',                                   0, 0, '55', 'NFE',  'X', 'IMPORT',   2, NULL, NULL, 3101, 11, NULL, NULL),
  ('DEV_VENDA',        'Devolução de venda',                           0, 1, '55', 'NFE',  'C', NULL,       2, 1202, 2202, NULL, 12, NULL, NULL),
  ('RETORNO_IND',      'Retorno de industrialização por encomenda',    0, 1, '55', 'NFE',  'B', NULL,       3, 1902, 2902, NULL, 13, NULL, NULL),
  ('COMPRA_EXP',       'Compra com fim específico de exportação',      0, 1, '55', 'NFE',  'F', 'EXPORT',   1, 1501, 2501, NULL, 14, NULL, NULL),
  ('ENTRADA_SEM_LIVRO','Entrada sem escrituração fiscal',              0, 1, '55', 'NFE',  'F', 'USO',      1, 1949, 2949, NULL, 15, NULL, NULL);

INSERT INTO demo.perfil_doc VALUES
  (1, 'VENDA', 34), (1, 'VENDA_PF', 4), (1, 'SAT', 10), (1, 'EXPORTACAO', 1), (1, 'DEV_COMPRA', 1),
  (1, 'COMPLEMENTO', 1), (1, 'REMESSA_IND', 1), (1, 'SEM_LIVRO', 1), (1, 'COMPRA_IND', 20),
  (1, 'COMPRA_REV', 3), (1, 'COMPRA_USO', 5), (1, 'COMPRA_ATIVO', 1), (1, 'CTE_ENTRADA', 8),
  (1, 'IMPORTACAO', 2), (1, 'DEV_VENDA', 2), (1, 'RETORNO_IND', 1), (1, 'ENTRADA_SEM_LIVRO', 1),
  (2, 'VENDA', 30), (2, 'VENDA_PF', 5), (2, 'SAT', 15), (2, 'DEV_COMPRA', 1), (2, 'COMPLEMENTO', 1),
  (2, 'COMPRA_REV', 30), (2, 'COMPRA_USO', 4), (2, 'COMPRA_ATIVO', 1), (2, 'CTE_ENTRADA', 8),
  (2, 'DEV_VENDA', 3),
  (3, 'VENDA', 30), (3, 'VENDA_PF', 3), (3, 'NFCE', 5), (3, 'ECF', 8), (3, 'EXPORTACAO', 2),
  (3, 'DEV_COMPRA', 1), (3, 'COMPLEMENTO', 1), (3, 'PRODUTOR_NFE', 25), (3, 'COMPRA_IND', 8),
  (3, 'COMPRA_USO', 5), (3, 'COMPRA_ATIVO', 1), (3, 'CTE_ENTRADA', 8), (3, 'DEV_VENDA', 2),
  (4, 'VENDA', 30), (4, 'EXPORTACAO', 5), (4, 'CTE', 8), (4, 'CTRC', 4), (4, 'COMPRA_EXP', 6),
  (4, 'PRODUTOR_NFE', 20), (4, 'PRODUTOR', 5), (4, 'COMPRA_USO', 5), (4, 'COMPRA_ATIVO', 1), (4, 'CTE_ENTRADA', 6),
  (4, 'DEV_VENDA', 1), (4, 'DEV_COMPRA', 1),
  (5, 'VENDA', 30), (5, 'VENDA_PF', 4), (5, 'NFCE', 12), (5, 'ECF', 18), (5, 'NFVC', 10), (5, 'COMPRA_REV', 30),
  (5, 'COMPRA_USO', 4), (5, 'COMPRA_ATIVO', 1), (5, 'CTE_ENTRADA', 6), (5, 'DEV_VENDA', 2),
  (5, 'DEV_COMPRA', 1), (5, 'PRODUTOR', 2),
  (6, 'VENDA', 40), (6, 'VENDA_PF', 1), (6, 'DEV_COMPRA', 1), (6, 'COMPLEMENTO', 1),
  (6, 'COMPRA_IND', 30), (6, 'COMPRA_USO', 6), (6, 'COMPRA_ATIVO', 1), (6, 'CTE_ENTRADA', 10),
  (6, 'IMPORTACAO', 3), (6, 'DEV_VENDA', 2),
  (7, 'VENDA', 25), (7, 'VENDA_PF', 4), (7, 'NFCE', 14), (7, 'ECF', 18), (7, 'COMPRA_REV', 30),
  (7, 'COMPRA_USO', 4), (7, 'COMPRA_ATIVO', 1), (7, 'CTE_ENTRADA', 8), (7, 'DEV_VENDA', 2),
  (7, 'PRODUTOR', 4);

-- Share of each company in the month's documents.
CREATE TABLE demo.peso_empresa (empresa integer, peso integer);
INSERT INTO demo.peso_empresa VALUES (1, 25), (2, 15), (3, 15), (4, 12), (5, 12), (6, 11), (7, 10);

INSERT INTO demo.doc_fixo VALUES
  (1, 'ENERGIA', 2), (1, 'ENERGIA66', 2), (1, 'AGUA', 1), (1, 'GAS', 1), (1, 'TELECOM', 1), (1, 'COMUNICACAO', 1),
  (2, 'ENERGIA', 1), (2, 'AGUA', 1), (2, 'TELECOM', 1), (2, 'COMUNICACAO', 1),
  (3, 'ENERGIA', 2), (3, 'ENERGIA66', 2), (3, 'AGUA', 1), (3, 'TELECOM', 1),
  (4, 'ENERGIA', 1), (4, 'AGUA', 1), (4, 'TELECOM', 1), (4, 'COMUNICACAO', 1),
  (5, 'ENERGIA', 1), (5, 'AGUA', 1), (5, 'TELECOM', 1),
  (6, 'ENERGIA', 2), (6, 'AGUA', 1), (6, 'GAS', 1), (6, 'TELECOM', 1), (6, 'COMUNICACAO', 1),
  (7, 'ENERGIA', 1), (7, 'AGUA', 1), (7, 'TELECOM', 1);
-- Energy bills of the companies that moved to the electronic model stop on paper then.
UPDATE demo.tipo_doc SET ate = DATE '2023-06-30' WHERE tipo = 'ENERGIA';
INSERT INTO demo.doc_fixo
  SELECT empresa, 'ENERGIA_ANTIGA', quantidade FROM demo.doc_fixo WHERE tipo = 'ENERGIA' AND empresa NOT IN (1, 3);
DELETE FROM demo.doc_fixo WHERE tipo = 'ENERGIA' AND empresa NOT IN (1, 3);
INSERT INTO demo.tipo_doc
  SELECT 'ENERGIA_ANTIGA', descricao, tipo_documento, emitente, modelo, especie, papel, grupo, itens_max,
         cfop_interno, cfop_interestadual, cfop_exterior, categoria, NULL, NULL
  FROM demo.tipo_doc WHERE tipo = 'ENERGIA';

INSERT INTO demo.catalogo
  SELECT e, 'VENDA', m FROM (VALUES (1), (2)) x(e), generate_series(1001, 1009) m
  UNION ALL SELECT 2, 'VENDA', m FROM generate_series(1101, 1108) m
  UNION ALL SELECT 3, 'VENDA', m FROM generate_series(1010, 1012) m
  UNION ALL SELECT 4, 'VENDA', m FROM generate_series(1013, 1015) m
  UNION ALL SELECT e, 'VENDA', m FROM (VALUES (5), (7)) x(e), generate_series(1101, 1108) m
  UNION ALL SELECT e, 'VENDA', m FROM (VALUES (5), (7)) x(e), (VALUES (1001), (1002), (1003), (1005), (1006)) y(m)
  UNION ALL SELECT 6, 'VENDA', m FROM generate_series(1016, 1018) m
  UNION ALL SELECT e, 'VAREJO', m FROM (VALUES (1), (2)) x(e), (VALUES (1001), (1002), (1003), (1005), (1006), (1007), (1008), (1009)) y(m)
  UNION ALL SELECT 3, 'VAREJO', m FROM (VALUES (1010), (1011)) y(m)
  UNION ALL SELECT e, 'VAREJO', m FROM (VALUES (5), (7)) x(e), (VALUES (1101), (1102), (1103), (1104), (1105), (1106), (1108), (1001), (1006), (1007)) y(m)
  UNION ALL SELECT 1, 'MP', m FROM (VALUES (2001), (2002), (2003), (2004), (2005), (2006), (2007), (2101), (2102), (2103), (2104)) y(m)
  UNION ALL SELECT 3, 'MP', m FROM (VALUES (2005), (2101)) y(m)
  UNION ALL SELECT 6, 'MP', m FROM (VALUES (2008), (2009), (2010), (2102)) y(m)
  UNION ALL SELECT 1, 'REVENDA', 1104
  UNION ALL SELECT e, 'REVENDA', m FROM (VALUES (2), (5), (7)) x(e), generate_series(1101, 1108) m
  UNION ALL SELECT e, 'USO', m FROM generate_series(1, 7) e, generate_series(3001, 3005) m
  UNION ALL SELECT 1, 'ATIVO', m FROM (VALUES (4001), (4002), (4004)) y(m)
  UNION ALL SELECT 3, 'ATIVO', m FROM (VALUES (4003), (4004), (4005)) y(m)
  UNION ALL SELECT e, 'ATIVO', m FROM (VALUES (2), (4), (5), (6), (7)) x(e), (VALUES (4001), (4003), (4004)) y(m)
  UNION ALL SELECT e, 'ENERGIA', m FROM generate_series(1, 7) e, (VALUES (5001), (5002)) y(m)
  UNION ALL SELECT e, 'AGUA', 5003 FROM generate_series(1, 7) e
  UNION ALL SELECT e, 'GAS', 5004 FROM generate_series(1, 7) e
  UNION ALL SELECT e, 'TELECOM', 5005 FROM generate_series(1, 7) e
  UNION ALL SELECT e, 'DADOS', 5006 FROM generate_series(1, 7) e
  UNION ALL SELECT e, 'FRETE', 5007 FROM generate_series(1, 7) e
  UNION ALL SELECT 3, 'PRODUTOR', 2011
  UNION ALL SELECT 4, 'PRODUTOR', m FROM (VALUES (2012), (2013)) y(m)
  UNION ALL SELECT e, 'PRODUTOR', 2014 FROM (VALUES (5), (7)) x(e)
  UNION ALL SELECT 1, 'EXPORT', m FROM (VALUES (1001), (1002), (1009)) y(m)
  UNION ALL SELECT 3, 'EXPORT', m FROM (VALUES (1010), (1012)) y(m)
  UNION ALL SELECT 4, 'EXPORT', m FROM (VALUES (1013), (1014), (1015)) y(m)
  UNION ALL SELECT 1, 'IMPORT', m FROM (VALUES (2003), (2006)) y(m)
  UNION ALL SELECT 6, 'IMPORT', m FROM (VALUES (2008), (2010)) y(m);

-- Numbered catalogue, for picking the k-th material of a group.
CREATE TABLE demo.catalogo_n AS
  SELECT empresa, grupo, codigo_material,
         (row_number() OVER (PARTITION BY empresa, grupo ORDER BY codigo_material) - 1)::int AS ordem,
         count(*) OVER (PARTITION BY empresa, grupo)::int AS n
  FROM demo.catalogo;
CREATE INDEX ON demo.catalogo_n (empresa, grupo, ordem);
