-- The annex III items of the open assessment, with its reference month and the revenue.
SELECT x.id_dief_anexo_iii, x.id_apuracao_icms, x.id_dief_outras_obrigacoes, x.valor, x.ressarcimento,
       x.valor_total, a.data_inicial, to_char(a.data_inicial, 'MM/YYYY') AS referencia, o.codigo, o.descricao
  FROM torva_fis.dief_anexo_iii x
  JOIN torva_fis.apuracao_icms a ON a.id_apuracao_icms = x.id_apuracao_icms
  LEFT JOIN torva_fis.dief_outras_obrigacoes o ON o.id_dief_outras_obrigacoes = x.id_dief_outras_obrigacoes
 WHERE x.id_apuracao_icms = :id_apuracao_icms
 ORDER BY x.id_dief_anexo_iii
