-- Children ordered against their parents' order: the engine refuses them.
SELECT 'T110' AS reg, i.seq, i.descricao, torva_fis.efd_valor(i.valor) AS valor, p.ordem AS ordem_pai
FROM unnest(CAST(:ids AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN teste_efd.item i ON i.documento_id = p.id
ORDER BY p.ordem DESC, i.seq
