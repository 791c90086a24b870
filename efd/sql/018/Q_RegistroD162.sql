-- D162: the goods invoices a transport document carries for one sender and recipient (its
-- D160 line), not cancelled, one line per invoice.
-- The transport document's own lines are the run's month's (pg_temp.efd_mes); the invoices it
-- carries may be of any month, read from the view.
WITH pais AS (
  SELECT p.id, p.remetente, p.destinatario, p.ordem
  FROM unnest(CAST(:id_nota_fiscal AS bigint[]), CAST(:id_entidade_remetente AS bigint[]),
              CAST(:id_entidade_destinatario AS bigint[])) WITH ORDINALITY AS p(id, remetente, destinatario, ordem)
), carregadas AS (
  -- With the carried output's document id, by which the view is read below: joined by the
  -- output key alone, the view was made whole for every carrier line.
  SELECT DISTINCT p.ordem, f.sequencial_nota_saida, nc.id_nota_fiscal
  FROM pais p
  JOIN pg_temp.efd_mes s ON s.id_nota_fiscal = p.id AND s.tipo_documento = 1
  JOIN torva_pec.frete_ctrc f ON f.sequencial_nota_saida_frete = s.sequencial_nota_saida
                             AND f.id_entidade_remetente = p.remetente AND f.id_entidade_destinatario = p.destinatario
  JOIN torva_mat.nota_saida nc ON nc.sequencial_nota_saida = f.sequencial_nota_saida
), lidas AS MATERIALIZED (
  -- The view's lines of the carried invoices, read once by their ids.
  SELECT g.id_nota_fiscal, g.sequencial_nota_saida, g.modelo, g.serie, g.documento, g.data_emissao,
         g.valor_total, g.total_produtos, g.quantidade_volumes, g.peso_bruto, g.peso_liquido
  FROM torva_fis.v_nota_saida_icms g
  WHERE g.id_nota_fiscal = ANY(ARRAY(SELECT c.id_nota_fiscal FROM carregadas c))
    AND coalesce(g.situacao_nfe, ' ') NOT IN ('C', 'G')
), mercadorias AS (
  SELECT DISTINCT c.ordem, g.id_nota_fiscal, g.modelo, g.serie, g.documento, g.data_emissao, g.valor_total,
         g.total_produtos, g.quantidade_volumes, g.peso_bruto, g.peso_liquido
  FROM carregadas c
  JOIN lidas g ON g.id_nota_fiscal = c.id_nota_fiscal AND g.sequencial_nota_saida = c.sequencial_nota_saida
)
SELECT 'D162' AS reg,
       m.modelo AS cod_mod,
       m.serie AS ser,
       m.documento AS num_doc,
       torva_fis.efd_data(m.data_emissao) AS dt_doc,
       torva_fis.efd_valor(coalesce(m.valor_total, 0)) AS vl_doc,
       torva_fis.efd_valor(coalesce(m.total_produtos, 0)) AS vl_merc,
       trunc(coalesce(m.quantidade_volumes, 0))::bigint::text AS qtd_vol,
       torva_fis.efd_valor(coalesce(m.peso_bruto, 0)) AS peso_brt,
       torva_fis.efd_valor(coalesce(m.peso_liquido, 0)) AS peso_liq,
       m.ordem AS ordem_pai
FROM mercadorias m
ORDER BY m.ordem, m.documento, m.id_nota_fiscal
