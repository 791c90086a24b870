-- C172: the service-tax line of an item of a model-01 output (no ISSQN is kept: zeros).
SELECT 'C172' AS reg, '0' AS vl_bc_issqn, '0' AS aliq_issqn, '0' AS vl_issqn, p.ordem AS ordem_pai
FROM unnest(CAST(:id_item_nota AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN torva_fis.v_nota_saida_icms n ON n.id_item_nota = p.id
WHERE n.id_item_nota = ANY(CAST(:id_item_nota AS bigint[])) AND trim(n.modelo) = '01'
ORDER BY p.ordem
