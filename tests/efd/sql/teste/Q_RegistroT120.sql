-- An optional child: at most its first row per parent is written.
SELECT 'T120' AS reg, o.texto, p.ordem AS ordem_pai
FROM unnest(CAST(:ids AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN teste_efd.observacao o ON o.documento_id = p.id
ORDER BY p.ordem, o.seq
