-- The CAT 66 adjustments (C197/D197) of one comparison row: the invoice, its CST and CFOP, in
-- the assessment. The window puts in the output or the input item view.
SELECT DISTINCT a.id_nota_fiscal_ajuste, a.id_apuracao_icms, a.id_nota_fiscal, v.documento, v.serie, a.cfop, a.cst,
       a.tipo_ajuste, a.cod_ajuste, a.decricao, a.aliquota_icms, a.base_calculo_icms, a.valor_icms,
       a.outros_valores, a.id_observacao_livro
  FROM torva_nfe.nota_fiscal_ajuste a
  JOIN torva_fis.{VISAO} v ON v.id_nota_fiscal = a.id_nota_fiscal
 WHERE a.cfop = :cfop
   AND a.cst = CAST(:cst AS integer)
   AND a.id_nota_fiscal = :id_nota_fiscal
   AND a.id_apuracao_icms = :id_apuracao_icms
 ORDER BY a.id_nota_fiscal_ajuste
