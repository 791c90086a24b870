-- Children whose value fails on the second parent's second item, computed after the rows before
-- it were sent: the run fails on it.
SELECT x.reg, x.seq, x.descricao, torva_fis.efd_valor(x.valor / x.divisor) AS valor, x.ordem_pai
FROM (SELECT 'T110' AS reg, i.seq, i.descricao, i.valor, p.ordem AS ordem_pai,
             CASE WHEN p.ordem = 2 AND i.seq = 2 THEN 0 ELSE 1 END AS divisor
      FROM unnest(CAST(:ids AS bigint[])) WITH ORDINALITY AS p(id, ordem)
      JOIN teste_efd.item i ON i.documento_id = p.id
      ORDER BY p.ordem, i.seq
      OFFSET 0) x
