-- Management tables of the suite (TORVA_GER): cost centres.

CREATE TABLE torva_ger.objeto_custo (
  codigo_objeto_custo integer NOT NULL,  -- cost centre code
  descricao varchar(4000),  -- description
  data_criacao timestamp(0),  -- creation date
  ativo smallint,  -- 1 active
  PRIMARY KEY (codigo_objeto_custo)
);

