-- C116: the electronic coupon (model '59') a manually typed output refers to: the coupon of the
-- output's id_cupom, its own document of model '59' and its point of sale's SAT equipment.
WITH docs AS (
  SELECT p.id, p.ordem FROM unnest(CAST(:id_nota_fiscal AS bigint[])) WITH ORDINALITY AS p(id, ordem)
  WHERE p.id IS NOT NULL
)
SELECT DISTINCT 'C116' AS reg,
       trim(cf.modelo) AS cod_mod,
       substr(pdv.sat_numero_serie_equipamento, 1, 9) AS nr_sat,
       cf.chave_acesso AS chv_cfe,
       substr(cf.numero_documento::text, 1, 6) AS num_cfe,
       torva_fis.efd_data(cf.data_emissao) AS dt_doc,
       d.ordem AS ordem_pai
FROM docs d
JOIN torva_fis.efd_cupom_referido(CAST(:id_nota_fiscal AS bigint[])) c ON c.id_nota_fiscal = d.id
JOIN torva_fin.pdv pdv ON pdv.sequencial_pdv = c.sequencial_pdv
JOIN torva_nfe.nota_fiscal cf ON cf.id_nota_fiscal = c.id_nota_cupom AND trim(cf.modelo) = '59'
ORDER BY d.ordem, 2, 3, 4, 5, 6
