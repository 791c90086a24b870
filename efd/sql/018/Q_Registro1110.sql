-- 1110: the purchases for indirect export of a 1105 item: the input invoice items tied to a
-- container of the export invoice whose product is the item's; cancelled and voided documents
-- only when the assessment counts them (014: always). The product code is bound as text.
WITH pais AS (
  SELECT p.id, p.produto, p.apuracao, p.ordem
  FROM unnest(CAST(:id_invoice AS bigint[]), CAST(:codigo_produto AS text[]), CAST(:id_apuracao_icms AS bigint[]))
       WITH ORDINALITY AS p(id, produto, apuracao, ordem)
), compras AS (
  SELECT DISTINCT p.ordem, x.codigo_fornecedor_ind, n.id_item_nota, n.modelo, n.serie, n.documento, n.data_emissao,
         n.chave_acesso, n.quantidade, n.unidade_medida
  FROM pais p
  JOIN torva_fis.apuracao_icms a ON a.id_apuracao_icms = p.apuracao
  JOIN torva_ven.container c ON c.id_invoice = p.id
  JOIN torva_ven.container_export_indireta x ON x.id_container = c.id_container
  -- the entry's own lines, read per entry by its invoice's key (planned apart, OFFSET 0: joined
  -- as a whole, the view's lines of every input ever stored were read)
  JOIN torva_mat.nota_entrada xe ON xe.sequencial_nota_entrada = x.sequencial_nota_entrada
  CROSS JOIN LATERAL (SELECT n.* FROM torva_fis.v_nota_entrada_icms n
                      WHERE n.id_nota_fiscal = xe.id_nota_fiscal AND n.sequencial_nota_entrada = x.sequencial_nota_entrada
                        AND n.codigo_produto = p.produto
                      OFFSET 0) n
  /*CANCELADAS-018(I)*/ WHERE coalesce(a.considera_nota_cancelada_1100, 0) = 1 OR n.cod_sit NOT IN ('02', '03', '04', '05') /*CANCELADAS-018(F)*/
)
SELECT '1110' AS reg,
       c.codigo_fornecedor_ind AS cod_part,
       coalesce(nullif(trim(c.modelo), ''), '55') AS cod_mod,
       substr(c.serie, 1, 3) AS ser,
       substr(c.documento, 1, 9) AS num_doc,
       torva_fis.efd_data(c.data_emissao) AS dt_doc,
       c.chave_acesso AS chv_nfe,
       NULL::text AS nr_memo,
       torva_fis.efd_numero(coalesce(c.quantidade, 0)) AS qtd,
       trim(c.unidade_medida) AS unid,
       c.ordem AS ordem_pai
FROM compras c
ORDER BY c.ordem, substr(c.documento, 1, 9), c.id_item_nota
