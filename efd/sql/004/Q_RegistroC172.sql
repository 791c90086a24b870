-- C172: the service-tax line of an item of a model-01 exit of a category writing C172 (no
-- ISSQN is kept: zeros), for the items C170 passes (id_item_c172, null for any other item).
SELECT 'C172' AS reg, '0' AS vl_bc_issqn, '0' AS aliq_issqn, '0' AS vl_issqn, p.ordem AS ordem_pai
FROM unnest(CAST(:id_item_nota AS bigint[])) WITH ORDINALITY AS p(id, ordem)
WHERE p.id IS NOT NULL
ORDER BY p.ordem
