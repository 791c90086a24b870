-- C410: the PIS and COFINS of a reduction's coupons, cancelled ones left out; written for every
-- reduction, with empty values when it has no coupon.
-- The coupons' lines are the run's month's (pg_temp.efd_mes), found by their document.
WITH reducoes AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_reducao_z AS bigint[])) WITH ORDINALITY AS p(id, ordem)
), itens AS (
  SELECT c.id_reducao_z, n.valor_pis, n.valor_cofins
  FROM /*CUPONS-018(I)*/torva_fis.efd_cupons_reducao_z/*CUPONS-018(F)*//*CUPONS-006(R) torva_fis.efd_cupons_serie_reducao_z CUPONS-006(R)*/(CAST(:id_reducao_z AS bigint[])) c
  JOIN pg_temp.efd_mes n ON n.tipo_documento = 1 AND n.id_nota_fiscal = c.id_nota_fiscal
  WHERE n.cod_sit NOT IN ('02', '03', '04', '05')
)
SELECT 'C410' AS reg,
       torva_fis.efd_valor(sum(i.valor_pis)) AS vl_pis,
       torva_fis.efd_valor(sum(i.valor_cofins)) AS vl_cofins,
       r.ordem AS ordem_pai
FROM reducoes r
LEFT JOIN itens i ON i.id_reducao_z = r.id
GROUP BY r.ordem
ORDER BY r.ordem
