-- 0460: the observation codes of the period: the entries of the listed companies with a
-- complementary text of a category writing 0460 whose C190 names it (booked invoices of C100 and
-- C190, not cancelled, denied or voided; 002, whose C190 has no observation, only the utility and
-- communication bills, whose C590 and D590 name it), and the consumer invoices of the
-- observation list (key 3, collected from C320 and C390) with an item of a consumer sale, of a
-- category writing 0460 and C320 or C390, and (not 002) the invoices whose C190 names their
-- observation; code and text once each.
-- The notes and their items are the run's month (pg_temp.efd_notas_mes, pg_temp.efd_itens_mes):
-- the booked entries and the exits issued in the period of the listed companies. Each note's
-- text is cleaned once, and only when it gives any.
WITH notas AS (
  SELECT nf.id_nota_fiscal, nf.inf_complementares AS texto
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_mat.categoria_nota_entrada ca ON ca.sequencial_categoria_entrada = nf.categoria
  WHERE nf.tipo_documento = 0 AND nf.efd_lancada
    AND ca.efd_registro0460 = 1 AND ca.livro_fiscal = 1
    AND torva_fis.efd_situacao_nota(nf.situacao, nf.emitente, nf.finalidade_emissao) NOT IN ('02', '03', '04', '05')
    AND ((/*C190-003(I)*/ ca.efd_registroc100 = 1 AND ca.efd_registroc190 = 1 /*C190-003(F)*/ /*C190-002(R) false C190-002(R)*/)
         /*CONTAS-002(R) OR (ca.efd_registroc500 = 1 AND ca.efd_registroc590 = 1)
         OR (ca.efd_registrod500 = 1 AND ca.efd_registrod590 = 1) CONTAS-002(R)*/)
  UNION
  SELECT nf.id_nota_fiscal, nf.inf_complementares
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  WHERE nf.tipo_documento = 1 AND nf.efd_emitida
    AND coalesce(nf.situacao, ' ') <> 'C' AND ca.efd_registro0460 = 1
    AND (ca.efd_registroc320 = 1 OR ca.efd_registroc390 = 1)
    AND nf.id_nota_fiscal IN (SELECT c.numero FROM torva.clausula_in c WHERE c.chave = 3)
    AND EXISTS (SELECT 1 FROM pg_temp.efd_itens_mes i
                WHERE i.id_nota_fiscal = nf.id_nota_fiscal AND torva_fis.efd_cfop(i.cfop) LIKE '5%' AND i.total_item > 0)
  /*C190-003(I)*/
  UNION
  -- The invoices whose C190 names their observation (a category of consumer invoices too).
  SELECT nf.id_nota_fiscal, nf.inf_complementares
  FROM pg_temp.efd_notas_mes nf
  JOIN torva_ven.categoria_pedido ca ON ca.sequencial_categoria_pedido = nf.categoria
  WHERE nf.tipo_documento = 1 AND nf.efd_emitida
    AND torva_fis.efd_situacao_nota(nf.situacao, nf.emitente, nf.finalidade_emissao) NOT IN ('02', '03', '04', '05')
    AND ca.efd_registroc100 = 1 AND ca.efd_registroc190 = 1 AND ca.livro_fiscal = 1 AND ca.efd_registro0460 = 1
    AND (ca.efd_registroc320 = 1 OR (ca.efd_registroc350 = 1 AND ca.efd_registroc390 = 1))
    AND EXISTS (SELECT 1 FROM pg_temp.efd_itens_mes i
                WHERE i.id_nota_fiscal = nf.id_nota_fiscal AND torva_fis.efd_cfop(i.cfop) LIKE '5%' AND i.total_item > 0)
  /*C190-003(F)*/
)
SELECT DISTINCT '0460' AS reg, torva_fis.efd_codigo_nota(n.id_nota_fiscal) AS cod_obs, torva_fis.efd_texto_nota(n.texto) AS txt
FROM notas n
WHERE torva_fis.efd_tem_texto(n.texto)
ORDER BY 2, 3
