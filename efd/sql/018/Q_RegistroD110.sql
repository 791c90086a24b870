-- D110: the items of an output transport document of model '07', not cancelled.
SELECT 'D110' AS reg,
       row_number() OVER (PARTITION BY p.ordem ORDER BY s.id_item_nota) AS num_item,
       s.codigo_produto AS cod_item,
       torva_fis.efd_valor(coalesce(s.valor_contabil, 0)) AS vl_serv,
       '0' AS vl_out,
       p.ordem AS ordem_pai
FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
JOIN pg_temp.efd_mes s ON s.tipo_documento = 1 AND s.id_nota_fiscal = p.id
WHERE s.id_nota_fiscal = ANY(CAST(:id_nota_fiscal AS bigint[]))
  AND trim(s.modelo) = '07' AND coalesce(s.situacao_nfe, ' ') NOT IN ('C', 'G')
ORDER BY p.ordem, s.id_item_nota
