-- One block-K preparation of a company and period at a time: held until the run's transaction
-- ends, so a second run of the same month waits for the first.
SELECT pg_advisory_xact_lock(hashtext('bloco_k230'),
                             hashtext(CAST(:codigo_empresa AS integer) || '|' || CAST(CAST(:data_inicial AS date) AS text) || '|'
                                      || CAST(CAST(:data_final AS date) AS text))) AS trava
