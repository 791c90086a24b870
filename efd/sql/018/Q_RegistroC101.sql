-- C101: the interstate rate-differential shares of a document whose state is not the company's.
-- Each field holds what the guide names: the destination state's fund, the destination state's
-- share and the sender state's share, for inputs and outputs alike. The views carry these
-- amounts per item: the document's line sums them (the register is one per document). 010 has
-- outputs alone.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
), partilha AS (
  -- One probe of the month per parent for its outputs and inputs alike, each side's own columns
  -- chosen on the line.
  SELECT d.ordem,
         CASE WHEN n.tipo_documento = 1 THEN n.vlr_combate_pobreza_tot ELSE n.valor_combate_pobreza_total END AS fcp,
         CASE WHEN n.tipo_documento = 1 THEN n.vlr_icms_inter_uf_destino_tot ELSE n.valor_icms_inter_destino_total END AS destino,
         CASE WHEN n.tipo_documento = 1 THEN n.vr_icms_inter_uf_rem_tot ELSE n.valor_icms_inter_rem_total END AS remetente
  FROM docs d
  JOIN pg_temp.efd_mes n ON n.id_nota_fiscal = d.id AND n.tipo_documento IN (1 /*ENTRADAS-018(I)*/, 0 /*ENTRADAS-018(F)*/)
  WHERE coalesce(n.situacao_nfe, ' ') NOT IN ('C', 'G')
    AND CASE WHEN n.tipo_documento = 1 THEN n.vlr_icms_inter_uf_destino_tot ELSE n.valor_icms_inter_destino_total END > 0
    AND n.aliq_icms_interna_uf_destino > 0 AND n.uf <> n.uf_empresa
)
SELECT 'C101' AS reg,
       torva_fis.efd_valor(coalesce(sum(p.fcp), 0)) AS vl_fcp_uf_dest,
       torva_fis.efd_valor(coalesce(sum(p.destino), 0)) AS vl_icms_uf_dest,
       torva_fis.efd_valor(coalesce(sum(p.remetente), 0)) AS vl_icms_uf_rem,
       p.ordem AS ordem_pai
FROM partilha p
GROUP BY p.ordem
ORDER BY p.ordem
