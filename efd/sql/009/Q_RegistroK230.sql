-- K230, layout 009: the production orders of the period as the block-K preparation reads
-- them (pkg_bloco_k.ppl_k230), one line per order number (its first 30 characters), item and
-- product: the earliest start, the latest end, the summed quantity; then the product and the
-- unformatted sum for the K235 statements.
SELECT 'K230' AS reg, torva_fis.efd_data(min(k.dt_ini_op)) AS dt_ini_op, torva_fis.efd_data(max(k.dt_fin_op)) AS dt_fin_op,
       substr(k.nro_op, 1, 30) AS cod_doc_op, substr(k.cod_item, 1, 60) AS cod_item,
       torva_fis.efd_quantidade(sum(k.qtde), 3) AS qtd_enc, k.codigo_produto, sum(k.qtde) AS qtde
FROM pkg_bloco_k.ppl_k230(CAST(:data_inicial AS timestamp), CAST(:data_final AS timestamp),
                          CAST(:codigo_empresa AS double precision)) k
GROUP BY substr(k.nro_op, 1, 30), k.cod_item, k.codigo_produto
ORDER BY substr(k.nro_op, 1, 30) COLLATE "C", substr(k.cod_item, 1, 60) COLLATE "C", k.codigo_produto COLLATE "C"
