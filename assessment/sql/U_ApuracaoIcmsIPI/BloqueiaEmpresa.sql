-- Serialises the creation of assessments of one company between workstations: the lock lasts
-- until the save's transaction ends, so the period check after it and the insert are one step.
SELECT pg_advisory_xact_lock(hashtext('torva_fis.apuracao_icms'), :codigo_empresa::integer)
