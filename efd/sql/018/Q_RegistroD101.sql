-- D101: the interstate rate-differential shares of a CT-e (models '07' and '57') whose state is
-- not the company's, one line per document. Each field holds what the guide names: the
-- destination state's fund, the destination state's share and the sender state's share, for
-- inputs and outputs alike (010: outputs alone); the views carry them per item, the line sums them.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
), partilha AS (
  SELECT d.ordem, n.vlr_combate_pobreza_tot AS fcp, n.vlr_icms_inter_uf_destino_tot AS destino,
         n.vr_icms_inter_uf_rem_tot AS remetente
  FROM docs d
  -- the month's columns of either direction hold the same item values: one probe per document
  JOIN pg_temp.efd_mes n ON n.tipo_documento IN (1/*ENTRADAS-018(I)*/, 0/*ENTRADAS-018(F)*/) AND n.id_nota_fiscal = d.id
  WHERE trim(n.modelo) IN ('07', '57')
    AND coalesce(n.situacao_nfe, ' ') NOT IN ('C', 'G')
    AND n.vlr_icms_inter_uf_destino_tot > 0 AND n.aliq_icms_interna_uf_destino > 0 AND n.uf <> n.uf_empresa
)
SELECT 'D101' AS reg,
       torva_fis.efd_valor(coalesce(sum(p.fcp), 0)) AS vl_fcp_uf_dest,
       torva_fis.efd_valor(coalesce(sum(p.destino), 0)) AS vl_icms_uf_dest,
       torva_fis.efd_valor(coalesce(sum(p.remetente), 0)) AS vl_icms_uf_rem,
       p.ordem AS ordem_pai
FROM partilha p
GROUP BY p.ordem
ORDER BY p.ordem
