-- K235 from quartering, layout 009: per K230 line, the batches of its product produced in the
-- period from quarters of carcasses, of the production control orders that
-- TORVA_FIS.BLOCO_K230 records for it; per production day and slaughtered species' product the
-- batches' weight.
WITH pais AS (
  SELECT * FROM unnest(CAST(:numero_op AS text[]), CAST(:codigo_produto AS text[]))
    WITH ORDINALITY AS x(numero_op, codigo_produto, ordem)
),
ordens AS (
  SELECT DISTINCT x.ordem, x.codigo_produto, b.id_tabela_pcp
  FROM pais x
  JOIN torva_fis.bloco_k230 b ON b.numero_op = x.numero_op AND b.codigo_produto = x.codigo_produto
   AND b.codigo_empresa = CAST(:codigo_empresa AS integer)
   AND b.data_inicial = CAST(:data_inicial AS date) AND b.data_final = CAST(:data_final AS date)
),
quartos AS (
  SELECT o.ordem, o.codigo_produto AS produzido, q.codigo_especie, q.dia, sum(q.peso) AS qtde
  FROM ordens o
  JOIN torva_fis.efd_tendal_k(CAST(:codigo_empresa AS integer), 'E', CAST(:data_inicial AS date), CAST(:data_final AS date),
                              CAST(NULL AS boolean)) q
    ON q.id_tabela_pcp = o.id_tabela_pcp AND q.codigo_produto = o.codigo_produto
  GROUP BY o.ordem, o.codigo_produto, q.codigo_especie, q.dia
)
SELECT 'K235' AS reg, torva_fis.efd_data(q.dia) AS dt_saida, substr(q.codigo_especie, 1, 60) AS cod_item,
       torva_fis.efd_quantidade(q.qtde, 3) AS qtd, coalesce(substr(su.cod_item, 1, 60), ' ') AS cod_ins_subst,
       q.ordem AS ordem_pai
FROM quartos q
LEFT JOIN LATERAL torva_fis.efd_substituto_k(q.produzido, NULL, q.codigo_especie) su ON true
ORDER BY q.ordem, q.dia, q.codigo_especie COLLATE "C"
