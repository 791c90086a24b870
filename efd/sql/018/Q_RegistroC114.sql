-- C114: the fiscal-printer coupon an output document was issued from: the output's point of sale
-- (when the document is not an NFC-e; no model counts as '55'), one line per distinct set.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
)
SELECT DISTINCT 'C114' AS reg,
       m.codigo AS cod_mod,
       substr(pdv.numero_serie, 1, /*FABRICACAO-018(I)*/21/*FABRICACAO-018(F)*//*FABRICACAO-006(R) 20 FABRICACAO-006(R)*/) AS ecf_fab,
       substr(pdv.codigo_pdv::text, 1, 3) AS ecf_cx,
       substr(ns.numero_cupom_fiscal, 1, 6) AS num_doc,
       torva_fis.efd_data(ns.data_emissao_cupom_fiscal) AS dt_doc,
       d.ordem AS ordem_pai
FROM docs d
JOIN torva_mat.nota_saida ns ON ns.id_nota_fiscal = d.id
JOIN torva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal
JOIN torva_fin.pdv pdv ON pdv.sequencial_pdv = ns.sequencial_pdv
LEFT JOIN torva_fis.modelo_documento_efd m ON m.id_modelo_documento_efd = pdv.id_modelo_documento_efd
WHERE true
  /*MODELO65-018(I)*/AND coalesce(trim(nf.modelo), '55') <> '65'/*MODELO65-018(F)*/
ORDER BY d.ordem, 2, 3, 4, 5, 6
