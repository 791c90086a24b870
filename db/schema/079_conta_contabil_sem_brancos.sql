-- The accounts of a company by their classification as typed without surrounding blanks: how
-- an item's account code (COD_CTA_ITEM) finds its account, once per item of the record
-- window's grid (torva_fis.conta_contabil_item).
CREATE INDEX IF NOT EXISTS conta_contabil_sem_brancos ON torva_fis.conta_contabil (codigo_empresa, trim(classificacao));
