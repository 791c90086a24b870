-- C172: the service-tax line of an item of a model-01 output (no ISSQN is kept: zeros).
-- The item's line is the run's month's (pg_temp.efd_mes), found through its document's index.
SELECT 'C172' AS reg, '0' AS vl_bc_issqn, '0' AS aliq_issqn, '0' AS vl_issqn, p.ordem AS ordem_pai
FROM unnest(CAST(:id_item_nota AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN torva_nfe.item_nota it ON it.id_item_nota = p.id
JOIN pg_temp.efd_mes n ON n.id_nota_fiscal = it.id_nota_fiscal AND n.id_item_nota = p.id AND n.tipo_documento = 1
WHERE trim(n.modelo) = '01'
ORDER BY p.ordem
