-- C420: a reduction's partial totalisers by code; the number and its description only for a
-- totaliser with tax.
WITH pais AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_reducao_z AS bigint[])) WITH ORDINALITY AS p(id, ordem)
), totais AS (
  SELECT p.ordem, t.codigo_totalizador, t.descricao, t.possui_carga_tributaria, sum(r.valor_acumulado) AS valor,
         count(*) OVER (PARTITION BY p.ordem, t.codigo_totalizador) AS numero
  FROM pais p
  JOIN torva_fis.reducao_z_item r ON r.id_reducao_z = p.id
  JOIN torva_fis.tipo_totalizador_ecf t ON t.id_tipo_totalizador_ecf = r.id_tipo_totalizador_ecf
  GROUP BY p.ordem, t.codigo_totalizador, t.descricao, t.possui_carga_tributaria
)
SELECT 'C420' AS reg, substr(t.codigo_totalizador, 1, 7) AS cod_tot_par, torva_fis.efd_valor(t.valor) AS vlr_acum_tot,
       CASE WHEN t.possui_carga_tributaria <> 0 THEN t.numero::text END AS nr_tot,
       CASE WHEN t.possui_carga_tributaria <> 0 THEN t.numero::text || ' - ' || t.descricao END AS descr_nr_tot,
       t.ordem AS ordem_pai
FROM totais t
ORDER BY t.ordem, t.codigo_totalizador, t.descricao
