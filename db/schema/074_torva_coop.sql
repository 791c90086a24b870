-- Cooperative tables of the suite (TORVA_COOP).

CREATE TABLE torva_coop.propriedade_rural (
  uf varchar(2)  -- state
);

