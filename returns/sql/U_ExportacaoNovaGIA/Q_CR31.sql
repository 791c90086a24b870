-- CR 31: the export registrations of the period's output invoices, reached through their order
-- from a container product or, when the container product has no order, from the container.
-- A number holding letters keeps the digits before its first letter.
WITH numeros AS (
  SELECT DISTINCT coalesce(cp.numero_re, co.numero_re, iv.numero_re) AS numero_re
  FROM torva_ven.container co
  LEFT JOIN torva_ven.container_produto cp ON cp.id_container = co.id_container
  JOIN torva_mat.nota_saida ns ON ns.sequencial_pedido = coalesce(cp.sequencial_pedido, co.sequencial_pedido)
  JOIN torva_ven.invoice iv ON iv.id_invoice = co.id_invoice
  JOIN torva_ven.ordem_venda ov ON ov.id_ordem_venda = iv.id_ordem_venda
  JOIN torva_fin.indice ix ON ix.id_indice = ov.id_indice
  LEFT JOIN torva_fin.cliente cl ON cl.codigo_cliente = ns.codigo_cliente
  JOIN torva_fis.empresa em ON em.codigo_empresa = ov.codigo_empresa
  WHERE ns.codigo_empresa = :codigo_empresa
    AND ns.data_emissao BETWEEN :data_inicial AND :data_final
    AND coalesce(ns.situacao, '') NOT IN ('C', 'R')
    AND coalesce(co.situacao, '') NOT IN ('C', 'D')
), limpos AS (
  SELECT translate(numero_re, '/-.', '') AS re FROM numeros WHERE numero_re IS NOT NULL
)
SELECT re
FROM (SELECT DISTINCT coalesce(CASE WHEN torva.so_caracter(re) IS NOT NULL THEN substring(re FROM '^[0-9]*')
                                    ELSE torva.so_numero(re) END, '') AS re
      FROM limpos) r
ORDER BY length(re), re
