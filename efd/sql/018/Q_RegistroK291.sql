-- K291: per K290 row, the products of the joint production groups of its COD_DOC_OP (grouped
-- and dated as K290, per product), summed per product; QTD before the leftovers, as a plain
-- number; QTDE_ENC less the leftovers of the product on the group's start day. The criteria
-- blocks split the groups by their dates (groupings 1 and 2); 017 keeps the dates inside the
-- period, as K230 does. The text as it stands is
-- grouping 0's; no colon may stand inside a criteria block.
WITH pais AS (SELECT * FROM unnest(CAST(:cod_doc_op AS text[])) WITH ORDINALITY AS p(cod_doc_op, ordem))
SELECT 'K291' AS reg, substr(g.codigo_produto, 1, 60) AS cod_item,
       replace(CAST(trim_scale(sum(g.qtde)) AS text), '.', ',') AS qtd, p.ordem AS ordem_pai,
       sum(g.qtde_enc) AS qtde_enc, p.cod_doc_op
FROM pais p
JOIN torva_fis.efd_conjunta_k(CAST(:codigo_empresa AS integer), CAST(:escopo_grupo AS varchar), CAST(:data_inicial AS date), CAST(:data_final AS date),
                              CAST(:tipo_agrupamento AS integer),
                              /*CRITERIO-E(I)*/ false /*CRITERIO-E(F)*/ /*CRITERIO-G(R) true CRITERIO-G(R)*/,
                              /*DATAS-018(I)*/ false /*DATAS-018(F)*/ /*DATAS-017(R) true DATAS-017(R)*/) g
  ON g.cod_doc_op = p.cod_doc_op
GROUP BY p.ordem, p.cod_doc_op, g.codigo_produto
ORDER BY p.ordem, g.codigo_produto COLLATE "C"
