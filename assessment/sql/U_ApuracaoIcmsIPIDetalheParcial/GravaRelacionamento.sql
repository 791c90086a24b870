-- The link of a partial assessment to its principal: the one row is updated, or made.
WITH atualizado AS (
  UPDATE torva_fis.relacionamento_apuracao_icms
     SET id_apuracao_icms_principal = CAST(:id_apuracao_icms_principal AS bigint)
   WHERE id_apuracao_icms_parcial = CAST(:id_apuracao_icms_parcial AS bigint)
  RETURNING 1
)
INSERT INTO torva_fis.relacionamento_apuracao_icms
  (id_relacionamento_apuracao, id_apuracao_icms_parcial, id_apuracao_icms_principal)
SELECT nextval('torva_fis.sq_relaciona_apuracao_icms'), CAST(:id_apuracao_icms_parcial AS bigint),
       CAST(:id_apuracao_icms_principal AS bigint)
WHERE NOT EXISTS (SELECT 1 FROM atualizado)
