-- What quadro 11 of the DIME (record 32) reads of a return of goods to its suppliers: the output
-- document that returns them, the input documents it returns and their items. Columns that another
-- return may add as well are added only when missing.
ALTER TABLE torva_mat.nota_devolucao
  ADD COLUMN IF NOT EXISTS id_nota_devolucao bigint,  -- return
  ADD COLUMN IF NOT EXISTS sequencial_nota_saida bigint,  -- the output document of the return (TORVA_MAT.NOTA_SAIDA)
  ADD COLUMN IF NOT EXISTS codigo_fornecedor integer;  -- supplier the goods go back to
ALTER TABLE torva_mat.entrada_nota_devolucao
  ADD COLUMN IF NOT EXISTS id_entrada_nota_devolucao bigint,  -- returned input of a return
  ADD COLUMN IF NOT EXISTS id_nota_devolucao bigint,  -- return (TORVA_MAT.NOTA_DEVOLUCAO)
  ADD COLUMN IF NOT EXISTS sequencial_nota_entrada bigint;  -- input document returned (TORVA_MAT.NOTA_ENTRADA)
ALTER TABLE torva_mat.item_nota_devolucao
  ADD COLUMN IF NOT EXISTS id_entrada_nota_devolucao bigint,  -- returned input it belongs to
  ADD COLUMN IF NOT EXISTS codigo_material bigint,  -- material returned
  ADD COLUMN IF NOT EXISTS aliquota_icms_nfe numeric(7,4),  -- ICMS rate of the NF-e item
  ADD COLUMN IF NOT EXISTS valor_icms_nfe numeric(15,2),  -- ICMS value of the NF-e item
  ADD COLUMN IF NOT EXISTS base_calculo_icms_st numeric(15,2);  -- ICMS ST base

CREATE INDEX IF NOT EXISTS nota_devolucao_saida ON torva_mat.nota_devolucao (sequencial_nota_saida);
CREATE INDEX IF NOT EXISTS entrada_nota_devolucao_devolucao ON torva_mat.entrada_nota_devolucao (id_nota_devolucao);
CREATE INDEX IF NOT EXISTS item_nota_devolucao_entrada ON torva_mat.item_nota_devolucao (id_entrada_nota_devolucao);
