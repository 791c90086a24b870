-- The last entry under tax substitution of each material and product of the run's month, which
-- C176 reads by its item's key; gone with the run's transaction.
CALL torva_fis.efd_carrega_ultimas_st_002()
